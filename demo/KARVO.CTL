; KARVO.CTL - the archivers the editor runs to extract files from archives.
;
; One group of four lines per archive type: the type (ZIP=, ARJ=, LZH=,
; ARC=, ZOO=, RAR=, 7Z=, TAR= or CAB=, in capitals), the command that
; extracts named members, a second command (kept for reference, not run),
; and a line holding "]". The group is chosen by the type the archive's
; bytes show, not by its name: a .TGZ uses TAR=, a self-extracting .EXE
; the group of the archive inside it.
; In the extract command, %archive stands for the archive and %filelist for
; the names of the members to extract; %ctlfile instead writes the names to
; KARVO.ARC, one per line, and stands for that file's name. The editor
; quotes every archive path and member name it inserts. An empty line is
; read as a value (an empty command) unless a comment line comes before it.
;
; These commands use the Debian archivers (packages unzip, arj, arc, unar,
; 7zip, tar, cabextract) and extract into the extract directory
; (KARVO_EXTRACT, else the current directory), overwriting without asking.

; unzip: -o overwrite, -j no stored directories, -C names in any case
ZIP=
unzip -o -j -C %archive %filelist
unzip -l %archive
]
; arj: e extracts without the stored paths, -y answers every question with
; yes, and !KARVO.ARC names the list file that holds the members
ARJ=
arj e -y %archive !%ctlfile
arj l %archive
]
; unar matches the member names exactly as they are stored (lhasa would
; turn the capital MS-DOS names of old archives into small letters first);
; where it does not know the archive, as behind most self-extracting
; programs, jlha (package jlha-utils) extracts it
LZH=
unar -q -f -D %archive %filelist || jlha xqf %archive %filelist
lsar %archive
]
; arc: e extracts, o overwrites existing files
ARC=
arc eo %archive %filelist
arc l %archive
]
; unar reads ZOO archives as well
ZOO=
unar -q -f -D %archive %filelist
lsar %archive
]
; unar reads RAR 4 and RAR 5 archives
RAR=
unar -q -f -D %archive %filelist
lsar %archive
]
; 7zz (package 7zip): e extracts without the stored paths, -y answers yes,
; -spd takes every name literally (no wildcards), -- ends the switches
7Z=
7zz e -y -spd -- %archive %filelist
7zz l %archive
]
; GNU tar reads plain, gzip, bzip2 and xz tars alike; the files get the
; extracting user as their owner
TAR=
tar -x -f %archive --no-same-owner -- %filelist
tar -t -v -f %archive
]
; cabextract takes one name at a time (-F); a placeholder ends at the
; next blank, so one stands before each ";"
CAB=
for name in %filelist ; do cabextract -q -F "$name" %archive ; done
cabextract -l %archive
]

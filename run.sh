#!/usr/bin/env bash
# Builds karvo (optimised, in build/run) and starts it, never in the source
# tree: what an archiver extracts lands in karvo's working directory. With
# PB unset it starts on the bundled demo BBS, laid out afresh in
# build/run/demo, and works there; with PB set it works in build/run/work.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
repo=$PWD
source .ci/ensure-packages.sh
karvo_ensure_packages build demo

mkdir -p build
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVO_SANITIZE=OFF -DBUILD_TESTING=OFF \
    -DKARVO_BENCH=OFF > build/run.log 2>&1 || { cat build/run.log >&2; exit 1; }
if ! cmake --build build/run -j"$(nproc)" >> build/run.log 2>&1; then
    cat build/run.log >&2
    exit 1
fi

karvo=$(find build/run -type f -name karvo -perm -u+x -not -path '*/CMakeFiles/*' -print -quit)
if [ -z "$karvo" ]; then
    echo "The editor program karvo is not part of this build yet (the app folder is missing)." >&2
    exit 1
fi
karvo=$repo/$karvo
ctl_beside=$(dirname "$karvo")/KARVO.CTL

if [ -z "${PB:-}" ]; then
    demo/prepare.sh build/run/demo "$(find build/run -type f -name karvo_makefilecfg -perm -u+x -print -quit)"
    set -a
    source build/run/demo/karvo.env
    set +a
    # The demo's control file is laid out afresh as well.
    [ ! -f demo/KARVO.CTL ] || cp demo/KARVO.CTL "$ctl_beside"
    cd build/run/demo
else
    if [ ! -f "$ctl_beside" ] && [ -f demo/KARVO.CTL ]; then
        cp demo/KARVO.CTL "$ctl_beside"
    fi
    # A relative PB or drive path means what it meant where run.sh was
    # started, also from the working directory.
    for name in PB $(compgen -e | grep '^KARVO_DRIVE_' || true); do
        case ${!name} in
            /*) ;;
            *) [ ! -d "$caller/${!name}" ] || export "$name=$(cd "$caller/${!name}" && pwd)" ;;
        esac
    done
    mkdir -p build/run/work
    cd build/run/work
fi
exec "$karvo"

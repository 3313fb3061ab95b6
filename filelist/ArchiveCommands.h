#pragma once

namespace filelist {

class FileListWindow;

// Shows the archive that the current entry names (a description line stands
// for its entry); nothing on a comment line or in an empty list.
void ViewArchive(FileListWindow& window);

// Extracts FILE_ID.DIZ from the current entry's archive into a directory
// made for the import, inserts its lines as the entry's description and
// removes that directory; nothing on a comment line or in an empty list.
void ImportDiz(FileListWindow& window);

}  // namespace filelist

#pragma once

namespace filelist {

class ListTarget;

// Shows the archive that the current entry names (a description line stands
// for its entry); nothing on a comment line or in an empty list.
void ViewArchive(ListTarget& target);

// Extracts FILE_ID.DIZ from the current entry's archive into a directory
// made for the import, inserts its lines as the entry's description and
// removes that directory; nothing on a comment line or in an empty list.
void ImportDiz(ListTarget& target);

}  // namespace filelist

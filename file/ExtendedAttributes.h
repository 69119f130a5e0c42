#pragma once

// Copies every extended attribute of the open file `from` to the open file `to` (access
// control lists are stored there). Answers 0, or the error of the first one that could not be
// set. A file system without extended attributes has none to copy.
int CopyExtendedAttributes(int from, int to);

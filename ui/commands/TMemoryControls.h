#pragma once

#include "TLines.h"
#include "TMemoryEdit.h"
#include "TMemoryListBox.h"
#include "TMemoryNumberBox.h"
#include "TPrincipaleControls.h"
#include "TPrincipaleModel.h"

// The window's five controls held in memory: what the headless tool, the fuzzers and the
// tests run the commands against.
struct TMemoryControls {
    TMemoryEdit eNom;
    TMemoryEdit ePrenom;
    TMemoryNumberBox eAge;
    TMemoryListBox ListBox1;
    TLines memJSON;

    TPrincipaleControls View() { return {eNom, ePrenom, eAge, ListBox1, memJSON}; }
};

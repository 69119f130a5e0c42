#pragma once

#include "IEdit.h"
#include "IListBox.h"
#include "INumberBox.h"
#include "TLines.h"

// The five controls that the commands read and write.
struct TPrincipaleControls {
    IEdit& eNom;
    IEdit& ePrenom;
    INumberBox& eAge;
    IListBox& ListBox1;
    TLines& memJSON;
};

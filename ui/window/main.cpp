/*
 * Sets up the application before the window, as Qt widgets require.
 */
#include "TApplication.h"
#include "TfPrincipale.h"

int main(int argc, char* argv[]) {
    TApplication Application(argc, argv);
    Application.Initialize();
    Application.CreateForm<TfPrincipale>(fPrincipale);
    return Application.Run();
}

#pragma once

// The busy cursor over the whole application for as long as it lives: a command may take a
// second (loading a million persons), and the cursor comes back however the command ends,
// an error included.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

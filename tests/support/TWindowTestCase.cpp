#include "TWindowTestCase.h"

void TWindowTestCase::init() {
    FFixture = std::make_unique<WindowFixture>();
}

void TWindowTestCase::cleanup() {
    FFixture.reset();
}

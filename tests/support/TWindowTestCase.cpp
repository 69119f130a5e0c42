/*
 * Builds a new fixture before each test function and destroys it after.
 */
#include "TWindowTestCase.h"

void TWindowTestCase::init() {
    FFixture = std::make_unique<TWindowFixture>();
}

void TWindowTestCase::cleanup() {
    FFixture.reset();
}

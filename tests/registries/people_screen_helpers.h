#pragma once
// The people registries' screen tests use the shared screen-test helpers.
#include "common/testing/screens.h"

namespace peopletest {
using namespace testing;
}

// Linked into every test program: points OMBREL_SOURCE_DIR and OMBREL_ASSETS at the source tree
// unless the caller set them already.
#include <cstdlib>

namespace {
struct TestEnv {
    TestEnv() {
        setenv("OMBREL_SOURCE_DIR", OMBREL_TEST_SOURCE_DIR, 0);
        setenv("OMBREL_ASSETS", OMBREL_TEST_ASSETS, 0);
        // Sound plays on OpenAL's silent output: tests need no sound device.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
} const kTestEnv;
}  // namespace

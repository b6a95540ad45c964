/* Every test plug-in tells the test each time it is loaded: the environment variable
 * QB_TEST_LOAD_HOOK holds the address (hexadecimal) of a function void hook(const char* target),
 * which the library's constructor calls with the library's target name (QBT_TARGET). A library
 * registered from the discovery cache is never loaded, so the test sees no call for it. */
#include <stdint.h>
#include <stdlib.h>

typedef void (*test_load_hook_fn)(const char* target);

__attribute__((constructor)) static void qbt_report_load(void) {
    const char* hook = getenv("QB_TEST_LOAD_HOOK");
    if (!hook)
        return;
    test_load_hook_fn fn = (test_load_hook_fn)(uintptr_t)strtoull(hook, NULL, 16);
    if (fn)
        fn(QBT_TARGET);
}

// A module of its own (a DLL) that the module-path test loads from a folder deeper than MAX_PATH.
extern "C" __declspec(dllexport) int kelvane_module_probe() { return 1; }

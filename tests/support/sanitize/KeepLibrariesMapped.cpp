// Linked into the test programs of the sanitizer build only. SDL and Mesa unload the drivers they opened when
// they shut down, before LeakSanitizer looks: a leak made inside one is then reported from "<unknown module>"
// and no suppression of lsan.supp, which name those libraries, can match it. Here dlclose leaves every
// library mapped, so a leak is always named by its library: the system's are suppressed, ours are not.
extern "C" int dlclose(void*) noexcept {
    return 0;
}

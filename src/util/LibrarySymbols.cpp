/*
 * Finds a data export with dlsym, then asks dladdr1 for its ELF symbol table entry and rejects
 * functions and objects smaller than the caller expects.
 */
#include "util/LibrarySymbols.h"

#include <dlfcn.h>
#include <link.h>

void* LibraryDataSymbol(void* handle, const char* name, std::size_t size) {
    if (!handle)
        return nullptr;
    void* address = dlsym(handle, name);
    if (!address)
        return nullptr;
    Dl_info info{};
    void* entry = nullptr;
    // When no table entry can be had, the address is returned without the type or size checks.
    if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || !entry)
        return address;
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const unsigned type = ELF64_ST_TYPE(symbol->st_info);
    if (type == STT_FUNC || type == STT_GNU_IFUNC)
        return nullptr;
    if (symbol->st_size != 0 && symbol->st_size < size)
        return nullptr;
    return address;
}

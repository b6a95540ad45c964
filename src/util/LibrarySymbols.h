#pragma once

#include <cstddef>

// The address of a data export of a loaded library (`handle` from dlopen), or null when it is
// missing, or when the library's symbol table shows it is not data of at least `size` bytes: a
// function, or an object smaller than the structure the caller is about to read. Such an export
// would otherwise be read past its end. An export whose table entry gives no size (hand-written
// or foreign-language libraries) is taken as it is.
void* LibraryDataSymbol(void* handle, const char* name, std::size_t size);

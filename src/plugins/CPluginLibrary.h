#pragma once

#include <QString>

#include <cstddef>

// A plug-in library loaded for one use: discovery, one link check or one invocation. The library
// is unloaded when the object goes out of scope, so that no plug-in stays in memory between uses.
class CPluginLibrary {
public:
    CPluginLibrary() = default;
    // Loads the library at `path` (absolute); IsLoaded() tells whether that worked.
    explicit CPluginLibrary(const QString& path);
    ~CPluginLibrary();
    CPluginLibrary(const CPluginLibrary&) = delete;
    CPluginLibrary& operator=(const CPluginLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    // The address of an export, or null when it is missing or nothing is loaded.
    void* Symbol(const char* name) const;
    // The address of a data export of at least `size` bytes; null when it is missing, is a
    // function, or is smaller than that (see LibraryDataSymbol).
    void* DataSymbol(const char* name, std::size_t size) const;
    // Unloads the library now.
    void Unload();

private:
    void* m_handle = nullptr;
};

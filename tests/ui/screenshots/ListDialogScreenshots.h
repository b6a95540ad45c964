#pragma once

#include <functional>

class QWidget;

// Pictures of "Edit List Filters" (its three pages) and "Edit Columns", each saved through `save`
// under its name; the filters in memory are put back afterwards and nothing is stored.
void SaveListDialogScreenshots(const std::function<void(QWidget&, const char*)>& save);

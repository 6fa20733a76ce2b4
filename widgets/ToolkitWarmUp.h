#pragma once
// What the toolkit reads before the main window's first text and first
// picture can show, read on threads of their own while the start-up does
// its own work:
// - the desktop's font configuration, which the font database's filling
//   parses all of: from the start of the program, before the application
//   object exists (beforeApplication());
// - the font database and the image plugins (a picture read loads every one
//   installed to ask it about the file before the toolkit's own PNG reader
//   reads it), from the construction of a ToolkitWarmUp on, while the
//   start-up reads the species database.
// All are filled once and thread-safe; whoever needs them meanwhile waits
// for the reading to end. The destructor waits for the threads.

#include <thread>

class ToolkitWarmUp {
public:
    // Starts reading the font configuration. Called first thing in main(),
    // once; a ToolkitWarmUp made later waits for it before it reads fonts.
    static void beforeApplication();

    ToolkitWarmUp();
    ~ToolkitWarmUp();
    ToolkitWarmUp(const ToolkitWarmUp &) = delete;
    ToolkitWarmUp &operator=(const ToolkitWarmUp &) = delete;

private:
    std::thread m_thread;
};

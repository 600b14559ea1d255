// The simulated machine: one prefix folder on the host holding drive C: (drive_c) and the
// registry files (HKLM.reg, HKCU.reg). Drive Z: is the host's "/".
#pragma once
#include <optional>
#include <string>

namespace sys {

// KELTO_PREFIX, or ~/.local/share/kelto when it is not set (host path, UTF-8).
std::string DefaultPrefix();

// Opens the machine in prefix, making the folders it lacks: drive_c, the Windows and temp
// folders, and the registry files, which are loaded. Installs the path resolver and the
// current-folder hooks of the run-time so that every program path goes through the drive
// layer. A machine already open is closed first. Raises RtError 76 when the prefix's folders
// cannot be made.
void MachineOpen(const std::string& hostPrefix);

// Host path of the open machine's prefix ("" when none is open).
std::string MachinePrefix();

// Forgets the open machine and every piece of machine state kept in memory (registry,
// windows, clipboard, clock, ...); used between tests.
void MachineClose();

// True while a machine is open.
bool MachineIsOpen();

// Resets every module of the machine that keeps state in memory (the registry, the drives'
// current folder, the program table, and the other system modules listed in
// machine_reset.cpp). MachineClose calls it; it touches no file.
void ResetSystemState();

// Host-file helpers for the machine's own files (registry hives, profile files).
// ReplaceHostFile writes the bytes to a new file beside hostPath, flushes it to disk and renames
// it over hostPath, so the old file stays whole when anything fails. It keeps the old file's
// permission bits. False when the file could not be replaced.
bool ReplaceHostFile(const std::string& hostPath, const std::string& bytes);
// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadHostBytes(const std::string& hostPath);

}  // namespace sys

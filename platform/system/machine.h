// The simulated machine: one prefix folder on the host holding drive C: (drive_c) and the
// registry files (HKLM.reg, HKCU.reg). Drive Z: is the host's "/".
#pragma once
#include <string>

namespace sys {

// KELTO_PREFIX, or ~/.local/share/kelto when it is not set (host path, UTF-8).
std::string DefaultPrefix();

// Opens the machine in prefix, making the folders it lacks: drive_c, the Windows and temp
// folders, and the registry files, which are loaded. Installs the path resolver of the
// run-time so that every program path goes through the drive layer.
void MachineOpen(const std::string& hostPrefix);

// Host path of the open machine's prefix ("" when none is open).
std::string MachinePrefix();

// Forgets the open machine and every piece of machine state kept in memory (registry,
// windows, clipboard, clock, ...); used between tests.
void MachineClose();

}  // namespace sys

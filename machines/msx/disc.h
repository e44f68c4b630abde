// The disc interface in slot 2: a ROM with a WD1793's registers at the top of its pages, and the raw
// images of nine sectors a track that go into its two drives.
#pragma once

#include "devices/wd1793/wd1793.h"

// Shows and hooks the ROM in each page that selects its slot, unless the drives are off or the firmware
// cannot use them. Due in mmu_update, when ps_slot is complete and those pages show nothing.
void disc_map();

// An access to a hooked unit of that slot.
void disc_send(u16 address, u8 value);
u8 disc_recv(u16 address);

// Empties the drive, even when it fails.
int disc_open(const char* path, int drive, bool canwrite);

// Empties the drive, writing a changed image back.
void disc_close(int drive);

// Writes an empty MSX-DOS disc of 720 KB.
int disc_create(const char* path);

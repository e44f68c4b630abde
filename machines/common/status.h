// The indicators that the machines draw along the bottom of the picture: drives, tape and joystick.
#pragma once

#include "framework/helpers/types.h"

// Whether this frame gets any.
bool status_wanted();

// One drive's cylinder, and the letter between the two that tells the direction of a transfer.
void status_drive(int drive, int cylinder, bool highlighted);
void status_transfer(bool reading, bool highlighted);
void status_drives_off();

// The position of the tape in thousandths, highlighted while the motor runs.
void status_tape(bool running);

// Whether the user has a joystick to show, real or on the keyboard.
bool status_has_joystick();

// The joystick of a machine with one button, and with two, lit by its joy_bit.
void status_joystick_one_button(u8 bits);
void status_joystick_two_buttons(u8 bits);

// A letter A, which takes the joystick's place while the autorun types.
void status_autorun();

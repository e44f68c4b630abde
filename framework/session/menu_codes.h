// The codes of the commands that all programs share. Bits 8 to 13 of a code are the function key and
// its low byte tells the menu's further items apart. A choice is named by its first item.
#pragma once

inline constexpr int MENU_NO_CTRL = 0x8000, MENU_SHIFT = 0x4000;

inline constexpr int MENU_QUIT = 0x0080;
inline constexpr int MENU_OPEN_DROPPED = 0x8000; // the machine opens the file named in session_parmtr
inline constexpr int MENU_OPEN_BAR = 0x8080;

inline constexpr int MENU_HELP = 0x8100;
inline constexpr int MENU_ABOUT = 0x0100;

inline constexpr int MENU_VIRTUAL_JOYSTICK = 0x0400;
inline constexpr int MENU_REDEFINE_JOYSTICK = 0x0401;

inline constexpr int MENU_SOUND = 0x8400;
inline constexpr int MENU_AUDIO_FILTER = 0x8401;
inline constexpr int MENU_NEXT_STEREO = 0xC400;
inline constexpr int MENU_STEREO = 0xC401;
inline constexpr int MENU_SURROUND = 0xC408;
inline constexpr int MENU_AUDIO_ACCELERATION = 0x8A01;

inline constexpr int MENU_FULL_THROTTLE = 0x8600;
inline constexpr int MENU_SPEED = 0x8601;
inline constexpr int MENU_PAUSE = 0x8F00;
inline constexpr int MENU_DEBUG = 0x8900;

inline constexpr int MENU_STATUS = 0x8901;
inline constexpr int MENU_Y_MASKING = 0x8902;
inline constexpr int MENU_X_MASKING = 0x8903;
inline constexpr int MENU_X_BLENDING = 0x8904;
inline constexpr int MENU_Y_BLENDING = 0x8905;
inline constexpr int MENU_GIGASCREEN = 0x8906;
inline constexpr int MENU_FINE_X_BLENDING = 0x8908;
inline constexpr int MENU_FINE_GIGASCREEN = 0x8909;
inline constexpr int MENU_NEXT_PALETTE = 0x8B00;
inline constexpr int MENU_PALETTE = 0x8B01;
inline constexpr int MENU_NEXT_SCANLINES = 0x0B00;
inline constexpr int MENU_NEXT_VIDEO_FILTER = 0x4B00;
inline constexpr int MENU_SCANLINES = 0x0B01;

inline constexpr int MENU_BLITTER = 0x8A00;
inline constexpr int MENU_FULL_SCREEN = 0x8A10;
inline constexpr int MENU_ZOOM = 0x8A11;

inline constexpr int MENU_SCREENSHOT = 0x8C00;
inline constexpr int MENU_RECORD_FILM = 0xCC00;
inline constexpr int MENU_RECORD_WAV = 0x0C00;
inline constexpr int MENU_RECORD_YM = 0x4C00; // carried out by the machine
inline constexpr int MENU_HIGH_RESOLUTION = 0x8C01;
inline constexpr int MENU_HIGH_FRAMERATE = 0x8C02;
inline constexpr int MENU_HIGH_WAVEDEPTH = 0x8C03;
inline constexpr int MENU_PNG_FORMAT = 0x8C04;

inline constexpr int MENU_RAISE_FRAMESKIP = 0x9100;
inline constexpr int MENU_LOWER_FRAMESKIP = 0x9200;
inline constexpr int MENU_MAX_FRAMESKIP = 0x9300;
inline constexpr int MENU_NO_FRAMESKIP = 0x9400;

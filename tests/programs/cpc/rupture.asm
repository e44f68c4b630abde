; Makes two CRTC frames of each of the monitor's: 15 rows of the red screen at C000, with no VSYNC,
; and then 24 rows that begin with ten of the green one at 4000.
        include "chips.inc"

main:   FILL $C000,$4000,$0F
        FILL $4000,$4000,$FF
        ei
frame:  call wait_vsync
        halt
        halt
        halt                    ; line 33 of the upper frame
        CRTC 4,14
        CRTC 6,25
        CRTC 7,127
        CRTC 12,$10
        halt
        halt                    ; line 17 of the lower one
        CRTC 4,23
        CRTC 6,10
        CRTC 7,15
        CRTC 12,$30
        jr frame

interrupt:
        ei
        ret

        END_ROM 2

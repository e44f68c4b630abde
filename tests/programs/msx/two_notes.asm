; The first bank of a Konami SCC cartridge. It plays an A on MSX-MUSIC, and once the space bar is pressed
; the E above that on the SCC.

        org 4000h
        db "AB"
        dw init
        ds 12
        db "ROM_KON5"

init:   di
        ld a,10h                ; number 290 in octave 4: 440 Hz
        out (7Ch),a
        ld a,low 290
        out (7Dh),a
        ld a,20h
        out (7Ch),a
        ld a,19h                ; key on, the octave, and the top bit of the number
        out (7Dh),a

        ld a,58h                ; the keyboard's row 8
        out (0AAh),a
wait:   in a,(0A9h)
        rra
        jr c,wait

        in a,(0A8h)             ; the cartridge's slot in the third page as well
        and 0CFh
        or 10h
        out (0A8h),a
        ld a,3Fh
        ld (9000h),a
        ld hl,169               ; 660 Hz
        ld (9880h),hl
        ld a,15
        ld (988Ah),a
        ld a,1
        ld (988Fh),a
stop:   jr stop

; Finds out what machine it runs on, and then idles.
; Results: the type of the CRTC, the lines of its VSYNC, and the 16 KB banks of expansion RAM.
        include "chips.inc"

main:   call find_type
        ld (RESULTS),a
        call measure_vsync
        ld (RESULTS+1),a
        call count_banks
        ld (RESULTS+2),a
interrupt:
        jr interrupt

find_type:
        ld bc,$BC0C
        out (c),c
        ld b,$BF
        in d,(c)                ; R12, if it can be read
        dec b
        in e,(c)                ; the status
        ld a,d
        or a
        jr nz,readable
        inc e                   ; type 2 has no status register
        ld a,2
        ret z
        dec a
        ret
readable:
        xor a
        inc e                   ; nor has type 0
        ret z
        call wait_vsync         ; row 30
        ld b,0
pause:  ds 5
        djnz pause              ; four and a half rows
        CRTC 7,34               ; type 4 starts a VSYNC in mid-row, and type 3 does not
        ld b,$F5
        in l,(c)
        CRTC 7,30
        ld a,l
        and 1
        add a,3
        ret

measure_vsync:
        call wait_vsync
        ld e,0
next_line:
        ds 55                   ; the loop takes 64 microseconds
        inc e
        in a,(c)
        rra
        jr c,next_line
        ld a,e
        ret

; Marks all 128 banks from the top down, so that one with several numbers keeps the lowest.
count_banks:
        ld hl,$4000
        ld e,127
mark:   call select_bank
        ld (hl),e
        dec e
        jp p,mark
        SEND GATE,$C0
        ld (hl),e               ; the machine's own bank
        ld de,127
check:  call select_bank
        ld a,(hl)
        cp e
        jr nz,missing
        inc d
missing:
        dec e
        jp p,check
        ld a,d
        ret

; Puts expansion bank E at 4000. The top two bits of its number go into the port's address.
select_bank:
        ld a,e
        rlca
        rlca
        rlca
        and 3
        xor GATE/256
        ld b,a
        ld a,e
        and 3
        ld c,a
        ld a,e
        add a,a
        and $38
        or c
        or $C4
        out (c),a
        ret

        END_ROM 2

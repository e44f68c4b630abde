; A cartridge that leaves everything to the firmware: it prints a word on a red screen and plays an A.
; The space bar then turns the screen green, and the first joystick's trigger turns it white.

WRTVDP  equ $0047
INITXT  equ $006C
WRTPSG  equ $0093
CHPUT   equ $00A2
GTTRIG  equ $00D8

COLOURS equ 7           ; the VDP's register
RED     equ $18         ; each with black text
GREEN   equ $12
WHITE   equ $1F
PERIOD  equ 254         ; of 440 Hz

        org $4000
        db "AB"
        dw start
        ds 12

start   call INITXT
        ld hl,greeting
print   ld a,(hl)
        inc hl
        call CHPUT
        cp '!'
        jr nz,print

        ld hl,tone
        ld b,4
play    ld a,(hl)
        inc hl
        ld e,(hl)
        inc hl
        call WRTPSG
        djnz play

        ld b,RED
paint   ld c,COLOURS
        call WRTVDP
wait    ei
        halt
        xor a
        call GTTRIG
        or a
        ld b,GREEN
        jr nz,paint
        ld a,1
        call GTTRIG
        or a
        ld b,WHITE
        jr nz,paint
        jr wait

greeting db "HELLO!"
tone    db 0,PERIOD, 1,0, 7,%10111110, 8,15

        ds $8000-$

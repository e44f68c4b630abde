; A cartridge that unlocks the ASIC and uses every part of it. KEY is the eighth byte of the sequence,
; which should be $D4.
        include "chips.inc"

PIXELS  equ $4000
SPRITES equ $6000
COLOURS equ $6400
PRI     equ $6800
SSSL    equ $6801
SSSS    equ $6802
SSCR    equ $6804
DMA0    equ $6C00
DCSR    equ $6C0F
LIST    equ $9000

; Stores a word.
WORD    macro address, value
        ld hl,value
        ld (address),hl
        endm

; Stores a byte.
BYTE    macro address, value
        ld a,value
        ld (address),a
        endm

main:   FILL $C000,$4000,$00    ; pen 0 above the split
        FILL $4000,$4000,$FF    ; pen 3 below it
        ld hl,sequence
        ld e,17
unlock: ld b,$BD
        outi
        dec e
        jr nz,unlock
        SEND GATE,$B8           ; the register page
        SEND GATE,MODE+1

        WORD COLOURS,$123
        WORD COLOURS+16*2,$456  ; the border
        WORD COLOURS+17*2,$F00  ; the sprites' pens 1 and 2
        WORD COLOURS+18*2,$0F0

        FILL PIXELS,256,1
        BYTE PIXELS+255,0       ; a hole in the last corner
        WORD SPRITES,100
        WORD SPRITES+2,20
        BYTE SPRITES+4,%1001    ; 32 pixels by 16 lines
        FILL PIXELS+256,256,2
        WORD SPRITES+8,116
        WORD SPRITES+10,28
        BYTE SPRITES+12,%1111   ; 64 by 64

        BYTE SSSL,99
        BYTE SSSS,$10
        BYTE SSCR,4
        BYTE PRI,150

        ld hl,tone
        ld de,LIST
        ld bc,tone_end-tone
        ldir
        WORD DMA0,LIST
        BYTE DCSR,1

        ei
frame:  call wait_vsync
        WORD COLOURS+3*2,$00F
        halt
        jr frame

; The two bytes of the colour arrive 35 and 36 microseconds after the request.
interrupt:
        ds 20
        WORD COLOURS+3*2,$F80
        ei
        ret

sequence:
        db $FF,$00,$FF,$77,$B3,$51,$A8,KEY,$62,$39,$9C,$46,$2B,$15,$8A,$CD,$EE

; Period 142 on channel A, and stop.
tone:   dw $008E,$0100,$073E,$080F,$4020
tone_end:

        END_ROM 3

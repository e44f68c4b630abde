; A cartridge that crowds the lines of two bands with one sprite more than a line can show: five in
; GRAPHIC 2 on an MSX, nine in GRAPHIC 4 on the later ones. With interrupts off it notes S#0 four times:
; three frames after its last read, below the display; at once again; between the bands; and below the
; second band. The four bytes are at 0E000h once the byte after them is 1. It counts on 50 Hz firmware.

CONTROL equ 99h
DATA    equ 98h
GENERATION equ 2Dh      ; of the firmware, whose first page shows while a cartridge starts
WRITE   equ 4000h       ; in an address of video RAM, to write there
UPPER   equ 4000h       ; the part of an address above the lower 16 KB, which R#14 gives on an MSX2

FRAME   equ 313         ; lines
FLAG    equ 192         ; the line at whose start the frame flag rises
BORDER  equ 20          ; how far below it S#0 is first read
BETWEEN equ 55          ; a line between the bands
UNDER   equ 150         ; and one below the second

results equ 0E000h
finished equ results+4

        org 4000h
        db "AB"
        dw start
        ds 12

start:  di
        xor a
        ld (finished),a
        ld hl,msx
        ld a,(GENERATION)
        or a
        jr z,screen
        ld hl,msx2
screen: ld b,(hl)
        inc hl
        ld c,CONTROL
        otir
block:  ld e,(hl)               ; the length, 0 after the last block
        inc hl
        ld d,(hl)
        inc hl
        ld a,d
        or e
        jr z,measure
        outi
        outi
copy:   ld a,(hl)
        out (DATA),a
        inc hl
        dec de
        ld a,d
        or e
        jr nz,copy
        jr block

measure:
        in a,(CONTROL)          ; S#0 is read here, and not again until three frames have passed
rise:   in a,(CONTROL)
        rlca
        jr nc,rise
        ld de,results
        ld hl,3*FRAME+BORDER
        call pause
        call note
        call note
        ld hl,FRAME-BORDER-FLAG+BETWEEN
        call pause
        call note
        ld hl,UNDER-BETWEEN
        call pause
        call note
        ld a,1
        ld (finished),a
stop:   jr stop

note:   in a,(CONTROL)
        ld (de),a
        inc de
        ret

; About HL lines: a round takes 229 T-states, with the wait state of each opcode fetch.
pause:  ld b,14
line:   djnz line
        dec hl
        ld a,h
        or l
        jr nz,pause
        ret

; A screen is its register writes, as pairs of a value and a register's number after their count, then
; blocks of video RAM, each its length, its address and its bytes.
; Each sprite is a square of eight dots. The first band covers lines 10 to 17 and the second lines 100
; to 107; a band's sprites stand apart, so that none collide.

msx:    db msx_blocks-$-1
        db 02h,80h+0, 0C0h,80h+1, 06h,80h+2, 80h,80h+3, 00h,80h+4, 7Fh,80h+5, 07h,80h+6, 04h,80h+7
msx_blocks:
        dw 64, 2000h+WRITE      ; all patterns show the backdrop
        ds 64
        dw 8, 3800h+WRITE
        ds 8,0FFh
        dw msx_end-msx_attributes, 3F80h+WRITE
msx_attributes:
        db 9,0,0,2, 9,24,0,3, 9,48,0,5, 9,72,0,6, 9,96,0,8
        db 99,0,0,9, 99,24,0,10, 99,48,0,11, 99,72,0,12, 99,96,0,13
        db 208
msx_end:
        dw 0

msx2:   db msx2_blocks-$-1
        db 06h,80h+0, 40h,80h+1, 1Fh,80h+2, 0EFh,80h+5, 0Fh,80h+6, 04h,80h+7, 08h,80h+8, 02h,80h+9
        db 00h,80h+11, 01h,80h+14, 00h,80h+15, 00h,80h+23
msx2_blocks:
        dw 8, 7800h-UPPER+WRITE
        ds 8,0FFh
        dw msx2_end-msx2_sprites, 7400h-UPPER+WRITE
msx2_sprites:
        rept 2
        ds 16,2
        ds 16,3
        ds 16,5
        ds 16,6
        ds 16,8
        ds 16,9
        ds 16,10
        ds 16,11
        ds 16,12
        endm
        ds 200h-18*16           ; up to the attributes
        db 9,0,0,0, 9,24,0,0, 9,48,0,0, 9,72,0,0, 9,96,0,0, 9,120,0,0, 9,144,0,0, 9,168,0,0, 9,192,0,0
        db 99,0,0,0, 99,24,0,0, 99,48,0,0, 99,72,0,0, 99,96,0,0, 99,120,0,0, 99,144,0,0, 99,168,0,0
        db 99,192,0,0
        db 216
msx2_end:
        dw 0

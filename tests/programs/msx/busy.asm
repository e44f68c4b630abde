; A cartridge that keeps the whole MSX busy for the benchmark. It never halts: it streams bytes into video
; RAM, moves 32 big sprites and plays the PSG with noise and an envelope. MODE is R#0: GRAPHIC 2, or a
; bitmap mode, in which the command engine copies without a pause and MSX-MUSIC plays too.

DATA        equ $98
CONTROL     equ $99
INDIRECT    equ $9B
PSG_SELECT  equ $A0
PSG_DATA    equ $A1
OPLL_SELECT equ $7C
OPLL_DATA   equ $7D
WRITING     equ $4000
SPRITES     equ $3E00
GRAPHIC2    equ $02

        org $4000
        db "AB"
        dw start
        ds 12

start   di
        ld hl,screen
        ld bc,CONTROL+(screen_end-screen)*256
        otir
        ld hl,chord
        ld c,PSG_DATA
        xor a
psg     out (PSG_SELECT),a
        outi
        inc a
        cp 14
        jr nz,psg

        ld hl,WRITING           ; the firmware makes a varied picture
        call point
        ld hl,0
        ld d,128
fill    otir
        res 3,h                 ; its first 2 KB over and over, as the rest is mostly empty
        dec d
        jr nz,fill

        if MODE != GRAPHIC2
        ld e,0
voice   ld a,$10                ; the pitch's low byte
        ld d,171
        call opll
        ld a,$30                ; the instrument, at full volume
        ld d,$10
        call opll
        ld a,$20                ; the octave and the key
        ld d,$18
        call opll
        inc e
        ld a,e
        cp 9
        jr nz,voice
        endif

again   inc e
        ld hl,WRITING+$1800     ; new names, or new lines of the bitmap
        call point
        ld h,0
        ld l,e
        otir
        otir
        otir

        ld hl,WRITING+SPRITES
        call point
        ld d,0
sprite  ld a,d
        out (DATA),a            ; Y
        add a,e
        out (DATA),a            ; X
        ld a,d
        out (DATA),a            ; pattern
        out (DATA),a            ; colour
        add a,6
        ld d,a
        cp 32*6
        jr nz,sprite

        if MODE != GRAPHIC2
        in a,(CONTROL)
        rra
        jr c,again
        ld a,32
        out (CONTROL),a
        ld a,$80+17
        out (CONTROL),a
        ld hl,copy
        ld bc,INDIRECT+(copy_end-copy)*256
        otir
        endif
        jr again

; Sets the address HL in the first 16 KB, and BC for an OTIR of 256 bytes to it.
point   xor a
        out (CONTROL),a
        ld a,$80+14
        out (CONTROL),a
        ld bc,CONTROL
        out (c),l
        out (c),h
        ld c,DATA
        ret

; Writes D to register A of voice E.
opll    add a,e
        out (OPLL_SELECT),a
        ld a,d
        out (OPLL_DATA),a
        ret

; Pairs of a value and its register.
screen  db MODE,$80+0, $42,$80+1, $FF,$80+3, $03,$80+4, $00,$80+6, $08,$80+8, 0,$80+14, 2,$80+15
        if MODE = GRAPHIC2
        db $06,$80+2, $7C,$80+5
        else
        db $1F,$80+2, $7F,$80+5, $80,$80+9
        endif
screen_end

copy    dw 0,0,0,128,256,84
        db 0,0,$D0              ; HMMM
copy_end

chord   db $AC,1, $53,1, $1D,1, 12, %10011000, 15,13,16, 0,8,10

        org $7FFF
        db 0

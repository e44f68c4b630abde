; Keeps the whole Spectrum busy for the benchmark: it never halts, scrolls the bitmap, recolours the
; attributes, stripes the border, clicks the beeper and plays the AY with noise and an envelope.

BITMAP      equ 0x4000
ATTRIBUTES  equ 0x5800
ULA         equ 0xFE
AY_SELECT   equ 0xFFFD
AY_DATA     equ 0xBFFD

            org 0x8000
start:      di
            ld hl,0                 ; the ROM makes a varied picture
            ld de,BITMAP
            ld bc,6912
            ldir
            ld hl,chord
            ld d,0
registers:  ld e,(hl)
            call ay_write
            inc hl
            inc d
            ld a,d
            cp 14
            jr nz,registers

scroll:     ld hl,BITMAP
row:        ld b,32
column:     rr (hl)
            inc hl
            djnz column
            ld a,r
            and 0x17                ; a border colour and the beeper
            out (ULA),a
            ld a,l
            or a
            call z,slide
            ld a,h
            cp high ATTRIBUTES
            jr nz,row

recolour:   inc (hl)
            inc hl
            ld a,h
            cp high (ATTRIBUTES + 768)
            jr nz,recolour
            jr scroll

; Bends the pitch of channel A.
slide:      ld d,0
            ld e,h

; Writes E to the AY's register D.
ay_write:   ld bc,AY_SELECT
            out (c),d
            ld b,high AY_DATA
            out (c),e
            ret

chord:      dw 252, 200, 168        ; tones
            db 12, 0x18             ; noise on channel C, all tones on
            db 13, 16, 11           ; volumes: B follows the envelope
            dw 400
            db 14

            end start

; Prints on each of the Spectrum's printers. The test enters by the jump for the model's.

ZX_PRINTER  equ 0xFB
AY_SELECT   equ 0xFFFD
AY_DATA     equ 0xBFFD
CENTRONICS  equ 0x0FFD

            org 0x8000
            jr dots
            jr serial
            jr parallel

; One row of the ZX Printer, which bit 6 says is there: the motor starts, eight dots, the motor stops.
dots:       xor a
            in a,(ZX_PRINTER)
            bit 6,a
            jr nz,dots
            ld bc,ZX_PRINTER
            out (c),b
            ld e,%10110000
            ld d,8
dot:        ld a,e
            and 0x80                ; the stylus
            out (c),a
            sla e
            dec d
            jr nz,dot
            ld a,0x04
            out (c),a
            jr $

; The RS232 socket is the AY's port A: bit 6 is low when the printer is ready, and bit 3 is the line.
serial:     ld hl,text
character:  ld bc,AY_SELECT
            ld a,14
            out (c),a
            in a,(c)
            bit 6,a
            jr nz,character
            ld b,high AY_DATA
            ld e,(hl)
            ld d,11                 ; a start bit, eight of data and two stop bits
            or a
next_bit:   sbc a,a
            or 0xF7
            out (c),a
            scf
            rr e
            dec d
            jr nz,next_bit
            inc hl
            ld a,(hl)
            or a
            jr nz,character
            jr $

; The +3's printer is busy while bit 0 is high.
parallel:   ld hl,text
            ld bc,CENTRONICS
busy:       in a,(c)
            rra
            jr c,busy
            ld a,(hl)
            or a
            jr z,$
            out (c),a
            inc hl
            jr busy

text:       db "ZX",0

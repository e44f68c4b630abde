; The test card: a firmware that shows the three screen modes at once, all 27 colours and a keyboard whose
; keys light up, and sounds an A. scripts/run starts it when there is no other firmware.
;
; The six interrupts of a frame divide the screen into bands, each with its own mode and pens.

GATE    equ $7F00
BORDER  equ $10
MODE    equ $88                 ; with the lower ROM on and the upper one off

; The variables.
band    equ $8000               ; the next interrupt's place in "bands"
frames  equ $8001
ink     equ $8002               ; a byte full of the pen to write with
zoom    equ $8003
beep    equ $8004               ; frames left of the tone
keys    equ $8010               ; the ten rows of the matrix, with a bit set for a pressed key
changes equ $8020               ; and the keys that have moved since the last frame

; The leftmost pixel of a byte in each mode. Rotated right it becomes the next, and carries after the last.
PIXEL_0 equ $AA
PIXEL_1 equ $88
PIXEL_2 equ $80

; Mode 1's pens.
PEN_1   equ $F0
PEN_2   equ $0F
PEN_3   equ $FF

; The Gate Array's commands for the colours that have names here.
BLACK   equ $54
BLUE    equ $44
SKY     equ $57
CYAN    equ $53
WHITE   equ $4B
PALE    equ $43
YELLOW  equ $4A
ORANGE  equ $4E
RED     equ $4C

; Points HL at a byte of a line of the screen.
AT      macro column, line
        ld hl,$C000+(line)/8*80+((line) and 7)*$800+column
        endm

WRITE   macro column, line, pixel, pen, words
        local here, after
        AT column, line
        ld c,pixel
        ld a,pen
        ld (ink),a
        ld ix,here
        call write
        jr after
here:   db words,0
after:
        endm

        org 0
        ld bc,GATE+MODE+1
        out (c),c
        im 1
        ld sp,$C000
        ld bc,$F782             ; PPI: port A out, B in, C out
        out (c),c
        jp start

        ds $38-$

; ---- The bands

interrupt:
        push af
        push bc
        push de
        push hl
        ld hl,band
        ld b,$F5
        in a,(c)
        rra
        jr nc,in_step
        ld (hl),0               ; VSYNC
in_step:
        ld e,(hl)
        inc (hl)
        ld d,0
        ld hl,bands
        add hl,de
        add hl,de
        ld e,(hl)
        inc hl
        ld d,(hl)
        ex de,hl
        ld bc,GATE
        call at_hl
        pop hl
        pop de
        pop bc
        pop af
        ei
        ret
at_hl:  jp (hl)

; They begin 70 and 18 lines above the screen, and at its lines 34, 86, 138 and 190.
bands:  dw frame_band, title_band, colour_band, fine_band, keyboard_band, no_band

frame_band:
        ld hl,frames
        inc (hl)
no_band:
        ret

; Pen 1 takes a new colour for each row of the title's dots.
title_band:
        ld hl,title_pens
        call set_pens
        ld a,19
        call wait_lines
        ld a,1
        out (c),a
        ld e,7
next_shade:
        ld a,(hl)
        out (c),a
        inc hl
        ld d,44                 ; which makes the loop three lines long
shading:
        dec d
        jr nz,shading
        nop
        nop
        nop
        dec e
        jr nz,next_shade
        ret

; The same thirteen pens serve both rows of colours.
colour_band:
        ld hl,upper_pens
        call set_pens
        ld a,27
        call wait_lines
        jr set_pens

fine_band:
        ld hl,fine_pens
        jr set_pens

keyboard_band:
        ld hl,keyboard_pens

; HL points at a mode and the colours from pen 1 on, and is left behind the 0 that ends them.
set_pens:
        ld a,(hl)
        ld c,0
next_pen:
        out (c),a
        inc c
        inc hl
        ld a,(hl)
        or a
        jr z,pens_set
        out (c),c
        jr next_pen
pens_set:
        inc hl
        ret

wait_lines:
        ld d,14
in_line:
        dec d
        jr nz,in_line
        nop
        nop
        nop
        dec a
        jr nz,wait_lines
        ret

title_pens:
        db MODE+1, WHITE,SKY,WHITE,0
        db WHITE,PALE,YELLOW,YELLOW,ORANGE,ORANGE,RED
upper_pens:                     ; the bright colours, round the wheel
        db MODE+0, $4C,$4E,$4A,$5A,$52,$42,$53,$57,$55,$5D,$4D,$45,$4B,0
        db MODE+0, $5C,$47,$5E,$43,$56,$59,$46,$5B,$44,$5F,$58,$4F,$40,0
fine_pens:
        db MODE+2, CYAN,0
keyboard_pens:
        db MODE+1, BLUE,YELLOW,WHITE,0

; ---- Start

start:  ld hl,crtc_registers
        xor a
next_register:
        ld b,$BC
        out (c),a
        ld b,$BD+1
        outi
        inc a
        cp 14
        jr nz,next_register

        ld bc,GATE+BORDER       ; all is black while the card is drawn
        ld a,BLACK
blacken:
        out (c),c
        out (c),a
        dec c
        jp p,blacken
        ld hl,band
        ld bc,$FF
        call clear
        ld hl,$C000
        ld bc,$3FFF
        call clear
        call draw_card

        ld de,2*256+142         ; 440 Hz on the middle channel
        call set_ay
        ld de,7*256+$3D
        call set_ay
        ld a,40
        ld (beep),a
        ei

each_frame:
        ld a,(frames)
        ld e,a
same_frame:
        halt
        ld a,(frames)
        cp e
        jr z,same_frame
        call scan_keys
        ld hl,light_key
        call nz,each_key
        call sound
        jr each_frame

crtc_registers:
        db 63,40,46,$8E,38,0,25,30,0,7,0,0,$30,0

; Clears BC+1 bytes from HL on.
clear:  ld (hl),0
        ld d,h
        ld e,l
        inc de
        ldir
        ret

; ---- Sound and keys

; The tone fades over its last frames. Assembled with HOLD_TONE, it never ends.
sound:  ld hl,beep
        ld a,(hl)
        IF DEFINED HOLD_TONE
        ELSE
        sub 1
        adc a,0
        ENDIF
        ld (hl),a
        cp 12
        jr c,fading
        ld a,12
fading: ld d,9
        ld e,a

; Register D takes E.
set_ay: call select_ay
        ld b,$F4
        out (c),e
        ld bc,$F680
        out (c),c
        out (c),a
        ret

; Selects register D, and returns with A at 0.
select_ay:
        ld b,$F4
        out (c),d
        ld bc,$F6C0
        out (c),c
        xor a
        out (c),a
        ret

; Returns NZ if any key has moved. One that is down keeps the tone going.
scan_keys:
        ld d,14
        call select_ay
        ld bc,$F792
        out (c),c
        ld ix,keys
        ld c,$40
        ld e,a
next_row:
        ld b,$F6
        out (c),c
        ld b,$F4
        in a,(c)
        cpl
        ld d,a
        xor (ix+0)
        ld (ix+changes-keys),a
        ld (ix+0),d
        or e
        ld e,a
        ld a,d
        or a
        jr z,row_is_up
        ld a,13
        ld (beep),a
row_is_up:
        inc ix
        inc c
        ld a,c
        cp $4A
        jr nz,next_row
        ld bc,$F782
        out (c),c
        ld a,e
        or a
        ret

; Calls the routine at HL for every key: IX points at its record, and HL at its place on the screen.
each_key:
        push hl
        pop iy
        ld ix,keyboard
        AT 1, 150
key_row:
        push hl
next_key:
        ld a,(ix+0)
        cp GAP
        push hl
        push ix
        call c,at_iy
        pop ix
        pop hl
        ld e,(ix+1)
        ld d,0
        add hl,de
        inc ix
past_label:
        inc ix
        ld a,(ix+0)
        or a
        jr nz,past_label
        inc ix
        ld a,(ix+0)
        cp END_ROW
        jr c,next_key
        pop hl
        ret nz
        inc ix
        ld b,10
row_down:
        call down
        djnz row_down
        jr key_row
at_iy:  jp (iy)

; A key that has moved changes between pens 1 and 2, and its label between pens 3 and 0.
light_key:
        ld a,(ix+0)
        ld c,a
        rrca
        rrca
        rrca
        and 15
        add a,low changes
        ld e,a
        ld d,high changes
        ld a,c
        and 7
        ld b,a
        inc b
        ld a,(de)
key_bit:
        rrca
        djnz key_bit
        ret nc
        ld c,PEN_3

; Inverts a key's cap with the pen in C.
cap:    ld d,9
cap_line:
        push hl
        ld b,(ix+1)
        dec b
cap_byte:
        ld a,(hl)
        xor c
        ld (hl),a
        inc hl
        djnz cap_byte
        ld a,c
        and $EE                 ; a pixel's gap
        xor (hl)
        ld (hl),a
        pop hl
        call down
        dec d
        jr nz,cap_line
        ret

draw_key:
        push hl
        ld c,PEN_1
        call cap
        pop hl
        call down
        ld a,(ix+1)             ; the label is centred
        add a,a
        inc ix
        inc ix
        push ix
        pop de
        ex de,hl
measure:
        ld c,a
        ld a,(hl)
        or a
        ld a,c
        jr z,measured
        sub 3
        inc hl
        jr measure
measured:
        ex de,hl
        ld b,a
        ld c,PIXEL_1
indent: call right
        djnz indent
        jp write

; ---- Drawing

draw_card:
        ld a,3
        ld (zoom),a
        WRITE 1, 3, PIXEL_1, PEN_1, "AMBREL"
        ld a,1
        ld (zoom),a
        WRITE 34, 4, PIXEL_1, PEN_3, "CPC TEST CARD"
        WRITE 34, 16, PIXEL_1, PEN_2, "3 MODES, 27 COLOURS, 440 HZ"
        AT 1, 29
        ld bc,78*256+1
        ld de,PEN_2*257
        call box

        WRITE 1, 39, PIXEL_0, $F3, "MODE 0"
        AT 1, 49
        call colour_row
        AT 1, 70
        call colour_row

        WRITE 1, 91, PIXEL_2, $FF, "MODE 2"
        AT 1, 101
        ld ix,gratings
next_grating:
        ld d,(ix+0)
        ld e,(ix+1)
        ld bc,6*256+14
        call box
        inc ix
        inc ix
        ld a,(ix+0)
        or a
        jr nz,next_grating
        WRITE 1, 119, PIXEL_2, $FF, "F3 OPENS A PLUS CARTRIDGE OR ANY OTHER FILE.  F10 OPENS THE MENU.  F1 LISTS THE KEYS."
        WRITE 1, 128, PIXEL_2, $FF, "FOR BASIC AND DISCS, PUT YOUR CPC6128.ROM AND CPCADOS.ROM IN THE PROGRAM'S FOLDER."

        WRITE 1, 141, PIXEL_1, PEN_3, "MODE 1"
        WRITE 13, 141, PIXEL_1, PEN_2, "PRESS ANY KEYS"
        WRITE 67, 141, PIXEL_1, PEN_2, "JOYSTICK"
        ld a,PEN_3
        ld (ink),a
        ld hl,draw_key
        jp each_key

colour_row:
        ld ix,mode_0_pens
next_colour:
        ld d,(ix+0)
        ld e,d
        ld bc,6*256+15
        call box
        inc ix
        ld a,(ix+0)
        or a
        jr nz,next_colour
        ret

; Pens 1 to 13.
mode_0_pens:
        db $C0,$0C,$CC,$30,$F0,$3C,$FC,$03,$C3,$0F,$CF,$33,$F3,0

; Each is two lines: bars from coarse to fine, and then shades from dark to light.
gratings:
        db $F0,$F0, $F0,$0F, $CC,$CC, $CC,$33, $AA,$AA, $FF,$00
        db $80,$08, $88,$22, $92,$49, $AA,$55, $EE,$BB, $FE,$EF, $FF,$FF, 0

; Fills B bytes of C lines from HL on with D and E in turn, and leaves HL to the right of the first.
box:    push hl
box_line:
        push bc
        push hl
box_byte:
        ld (hl),d
        inc hl
        djnz box_byte
        pop hl
        pop bc
        call down
        ld a,d
        ld d,e
        ld e,a
        dec c
        jr nz,box_line
        pop hl
        ld c,b
        ld b,0
        add hl,bc
        ret

; Writes the text at IX, up to a 0, from pixel C of the byte at HL on.
write:  ld a,(ix+0)
        sub ' '
        ret c
        push hl
        ld e,a
        ld d,0
        ld l,a
        ld h,d
        add hl,hl
        add hl,hl
        add hl,hl
        sbc hl,de
        ld de,font
        add hl,de
        ex de,hl
        pop hl
        ld b,%10000
next_column:
        ld a,(zoom)
wider:  push af
        call column
        call right
        pop af
        dec a
        jr nz,wider
        ld a,b
        srl b
        or a
        jr nz,next_column       ; the sixth is empty
        inc ix
        jr write

; Draws the dots of the glyph at DE that are in column B.
column: push de
        push hl
        ld a,7
next_dot:
        push af
        ld a,(zoom)
taller: ex af,af'
        ld a,(de)
        and b
        jr z,no_dot
        ld a,(ink)
        xor (hl)
        and c
        xor (hl)
        ld (hl),a
no_dot: call down
        ex af,af'
        dec a
        jr nz,taller
        inc de
        pop af
        dec a
        jr nz,next_dot
        pop hl
        pop de
        ret

right:  rrc c
        ret nc
        inc hl
        ret

down:   ld a,h
        add a,8
        ld h,a
        ret nc
        push de
        ld de,$C000+80
        add hl,de
        pop de
        ret

; ---- The keyboard: each key's number in the matrix, its width in bytes and its label

GAP     equ $FD
END_ROW equ $FE
END_ALL equ $FF

keyboard:
        db 66,5,"ESC",0, 64,4,"1",0, 65,4,"2",0, 57,4,"3",0, 56,4,"4",0, 49,4,"5",0, 48,4,"6",0, 41,4,"7",0
        db 40,4,"8",0, 33,4,"9",0, 32,4,"0",0, 25,4,"-",0, 24,4,"^",0, 16,5,"CLR",0, 79,5,"DEL",0
        db GAP,1,0, 10,3,"7",0, 11,3,"8",0, 3,3,"9",0, GAP,2,0, 72,3,UP,0, END_ROW

        db 68,6,"TAB",0, 67,4,"Q",0, 59,4,"W",0, 58,4,"E",0, 50,4,"R",0, 51,4,"T",0, 43,4,"Y",0, 42,4,"U",0
        db 35,4,"I",0, 34,4,"O",0, 27,4,"P",0, 26,4,"@",0, 17,4,"[",0, 18,9,RETURN,0
        db GAP,1,0, 20,3,"4",0, 12,3,"5",0, 4,3,"6",0, GAP,2,0, 73,3,DOWN,0, END_ROW

        db 70,7,"CAPS",0, 69,4,"A",0, 60,4,"S",0, 61,4,"D",0, 53,4,"F",0, 52,4,"G",0, 44,4,"H",0, 45,4,"J",0
        db 37,4,"K",0, 36,4,"L",0, 29,4,":",0, 28,4,";",0, 19,4,"]",0, 18,8," ",0
        db GAP,1,0, 13,3,"1",0, 14,3,"2",0, 5,3,"3",0, GAP,2,0, 74,3,LEFT,0, END_ROW

        db 21,9,"SHIFT",0, 71,4,"Z",0, 63,4,"X",0, 62,4,"C",0, 55,4,"V",0, 54,4,"B",0, 46,4,"N",0, 38,4,"M",0
        db 39,4,",",0, 31,4,".",0, 30,4,"/",0, 22,4,$5C,0, 21,10,"SHIFT",0
        db GAP,1,0, 15,3,"0",0, 0,3,UP,0, 7,3,".",0, GAP,2,0, 75,3,RIGHT,0, END_ROW

        db 23,9,"CTRL",0, 9,8,"COPY",0, 47,34," ",0, 6,12,"ENTER",0
        db GAP,1,0, 8,3,LEFT,0, 2,3,DOWN,0, 1,3,RIGHT,0, GAP,2,0, 76,3,FIRE,0, END_ALL

font:
        include "font.inc"

        ds $4002-$
        db 2                    ; by which this passes for a 6128's firmware
        ds $8000-$

; A target for the Gunstick: the top third of the paper is white and the rest black. The border tells
; what the Kempston port showed during the last frame: blue for nothing, red for a miss, green for a hit.

ATTRIBUTES  equ 0x5800
FRAMES      equ 0x5C78              ; the firmware counts the interrupts here
ULA         equ 0xFE
KEMPSTON    equ 0x1F
TRIGGER_BIT equ 4
LIGHT_BIT   equ 2

            org 0x8000
start:      ld hl,ATTRIBUTES
            ld de,ATTRIBUTES + 1
            ld (hl),0x3F            ; white on white
            ld bc,256
            ldir
            ld (hl),0
            ld bc,511
            ldir

frame:      ld hl,FRAMES
            ld b,(hl)
            ld c,0
watch:      in a,(KEMPSTON)
            or c
            ld c,a
            ld a,(hl)
            cp b
            jr z,watch

            ld a,1
            bit TRIGGER_BIT,c
            jr z,show
            add a,a
            bit LIGHT_BIT,c
            jr z,show
            add a,a
show:       out (ULA),a
            jr frame

            end start

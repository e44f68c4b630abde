; A program for a tape. It adds up the 4 KB that it brings along, and if they have all arrived
; it turns the border green; otherwise red.

        org 8000h

start:  di
        ld hl,ballast
        ld bc,4096
        ld de,0
sum:    ld a,(hl)
        add a,e
        ld e,a
        jr nc,next
        inc d
next:   cpi
        jp pe,sum
        ld hl,0F800h            ; the low word of sixteen times every byte
        or a
        sbc hl,de
        ld a,4
        jr z,show
        ld a,2
show:   out (0FEh),a
        jr $

ballast:
        rept 4096, offset
        db (offset * 7) and 0FFh
        endm

        end start

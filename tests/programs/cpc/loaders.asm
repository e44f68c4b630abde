; A working copy of every tape loader loop that the trap knows, each as a routine for the tests to call.
; The other set of registers has $F5 in B and D.

        org $8000

; Counts above this make a 1, in the slowest loop and in the fastest.
LONG    equ 50
CRC     equ $B1EB
BUFFER  equ $4000

; ---- Entry points

edge2:  call edge1              ; $8000
        ret nc
edge1:  jp wait0                ; $8004: the test may put the address of another edge loop here
level:  db 0                    ; $8007: that of the pulse before, as 0 or $FF

; $8008, by kind.
        dw wait0, wait1, wait2, wait3, wait4, wait5, wait6, wait7, wait8, wait9, wait10, wait11, wait12
        dw wait13, wait14, wait15, wait16, wait17, wait18, wait19, wait20, wait21, wait22, wait23, wait24
        dw wait25, wait26, wait27, wait28, wait29, wait30, wait31, wait32, wait33, wait34, wait35, wait36
        dw wait37, wait38, wait39, wait40, wait41, wait42, wait43, wait44

; $8062, by pattern: the routine that reads a byte into A. Every bit starts with a high pulse.
        dw read0, read1, read2, read3, read4, read5, read6, read7, read8, read9, read10, read11, read12
        dw read13, read14, read15, read16, read17, read18, read19, read20, read21, read22, read23

; $8092: a whole loader, which finds a pilot tone, reads 256 bytes into the buffer and stops the motor.
        ld bc,$F610
        out (c),c
search: ld d,16
pilot:  call first0
        jr nc,search
        ld a,c
        cp 150
        jr c,search
        dec d
        jr nz,pilot
sync:   call first0
        ld a,c
        cp 100
        jr nc,sync
        call first0
        ld ix,BUFFER
store:  call read0
        ld (ix+0),a
        inc ixl
        jr nz,store
        ld bc,$F600
        out (c),c
        jr $

; ---- The edge loops

; Gives a register the level of this pulse, or its top bit. The carry stays.
TAKE    macro register
        ld a,(level)
        cpl
        ld (level),a
        ld register,a
        endm

TAKE_80 macro register
        TAKE a
        and $80
        ld register,a
        endm

edge:   ld a,LONG
        scf
        ret
none:   or a
        ret

wait0:  TAKE a
        cpl
        ld l,a
        ld b,$F5
loop0:  ld a,c
        add a,2
        ld c,a
        jr c,none
        in a,(c)
        xor l
        and $80
        jr nz,loop0
        jr edge

wait38: TAKE a
        cpl
        ld l,a
        ld b,$F5
loop38: ld a,c
        add a,2
        ld c,a
        jp c,none
        in a,(c)
        xor l
        and $80
        jp nz,loop38
        jr edge

; The many loops that count in B and keep the level in C differ in how they read and what they do next.

BEGIN   macro
        TAKE c
        or a
again   defl $
        inc b
        ret z
        endm

AGAIN_Z macro
        jr z,again
        jp edge
        endm

IN_N    macro
        ld a,$F5
        in a,(0)
        endm

IN_EXX  macro
        exx
        in a,(c)
        exx
        endm

IN_EXX_B macro
        exx
        ld b,$F5
        in a,(c)
        exx
        endm

; Compares a bit with the level, and ends the loop.
SAME    macro mask
        xor c
        and mask
        AGAIN_Z
        endm

wait1:  BEGIN
        ld a,$F4
        in a,(0)
        and 4
        xor 4
        ret nz
        IN_N
        SAME $80

wait2:  BEGIN
        IN_EXX
        rra
        SAME $40

wait3:  BEGIN
        IN_N
        rra
        ret z
        SAME $40

wait5:  BEGIN
        IN_N
        xor c
        and $80
        ret c
        AGAIN_Z

wait15: BEGIN
        IN_EXX
        SAME $80

wait16: BEGIN
        IN_EXX_B
        xor c
        jp p,again
        jp edge

wait17: BEGIN
        IN_N
        rra
        rra
        SAME $20

wait18: BEGIN
        IN_N
        SAME $80

wait21: BEGIN
        scf
        nop
        IN_EXX
        nop
        SAME $80

wait22: BEGIN
        IN_EXX_B
        SAME $80

wait24: BEGIN
        IN_N
        rra
        ds 3
        SAME $40

wait30: BEGIN
        IN_EXX
        ds 2
        SAME $80

wait31: BEGIN
        IN_EXX
        rra
        nop
        SAME $40

wait32: BEGIN
        exx
        ld b,d
        in a,(c)
        exx
        or 1
        rra
        ret nc
        SAME $40

wait33: BEGIN
        IN_N
        rlca
        xor c
        and 1
        nop
        AGAIN_Z

wait34: BEGIN
        IN_N
        nop
        xor c
        ret c
        and $80
        AGAIN_Z

wait35: BEGIN
        IN_N
        nop
        SAME $80

wait37: BEGIN
        IN_N
        nop
        ret c
        SAME $80

wait39: BEGIN
        IN_EXX
        rra
        rra
        SAME $20

wait41: TAKE_80 c
again   defl $
        inc b
        ret z
        IN_EXX
        and $80
        cp c
        AGAIN_Z

wait44: BEGIN
        nop
        IN_EXX_B
        rra
        SAME $40

; The loops that have the port in B, and so count elsewhere.
WITH_B  macro
        ld b,$F5
again   defl $
        endm

wait4:  TAKE_80 d
        WITH_B
        inc e
        ret z
        in a,(c)
        and $80
        cp d
        jp z,again
        jp edge

wait6:  ld bc,$F500
        in a,(c)
        bit 7,a
        jr nz,wait6
        ret

wait7:  ld bc,$F500
        in a,(c)
        inc l
        bit 7,a
        jr z,wait7
        ret

wait8:  WITH_B
        in a,(c)
        jp m,again
        ret

; Counts while the sign of the port is as the condition says.
SIGN    macro counter, condition
        WITH_B
        inc counter
        in a,(c)
        jp condition,again
        ld a,counter
        ret
        endm

wait9:  SIGN l, p
wait19: SIGN c, m
wait20: SIGN c, p

wait10: TAKE c
        WITH_B
        inc h
        ret z
        in a,(c)
        xor c
        and $80
        jp z,again
        jp edge

wait11: TAKE c
again   defl $
        inc h
        ret z
        ld b,$F5
        in a,(c)
        SAME $80

SAME_SIGN macro
        in a,(c)
        xor c
        jp p,again
        jp edge
        endm

wait12: TAKE c
        WITH_B
        inc e
        SAME_SIGN

wait13: TAKE c
        WITH_B
        inc l
        SAME_SIGN

wait14: TAKE c
        WITH_B
        SAME_SIGN

wait23: TAKE c
again   defl $
        inc d
        ret z
        ld b,$F5
        SAME_SIGN

wait25: TAKE c
again   defl $
        inc h
        ret z
        ld b,$F5
        SAME_SIGN

wait26: TAKE_80 c
        WITH_B
        in a,(c)
        and $80
        xor c
        AGAIN_Z

wait27: TAKE_80 c
        ld iy,longest
        WITH_B
        ld a,r
        cp (iy+0)
        jr nc,$+9
        in a,(c)
        and $80
        xor c
        AGAIN_Z
longest:
        db $FF

wait28: IN_N
        rlca
        jr c,$+4
        djnz wait28
        ret

wait29: IN_N
        rlca
        jr nc,$+4
        djnz wait29
        ret

wait36: TAKE_80 c
        WITH_B
        inc d
        ret z
        in a,(c)
        and $80
        xor c
        jp z,again
        ret

wait40: TAKE_80 d
        WITH_B
        in a,(c)
        and $80
        cp d
        jp nz,$+7
        dec e
        jp nz,again
        ret

STACKED macro condition
again   defl $
        inc c
        push bc
        ld bc,$F500
        in a,(c)
        rl a
        pop bc
        jr condition,again
        ret
        endm

wait42: STACKED nc
wait43: STACKED c

; ---- The byte loops

; The firmware's, up to the bit's arrival in D.
FIRMWARE macro length
        ld e,8
again   defl $
        ld hl,(long_in_h)
        call first0
        call c,edge1
        jr nc,$+2+length
        ld a,h
        sub c
        sbc a,a
        rl d
        endm

read0:  FIRMWARE 13
        call add_to_crc
        dec e
        jr nz,again
        ld a,d
        ret
        ret

read15: FIRMWARE 10
        dec e
        jr nz,again
        ld a,d
        ret
        ret

first0: ld c,0
        jp edge1
long_in_h:
        dw LONG*256

; Takes the bit in A as 0 or $FF.
add_to_crc:
        ld hl,(CRC)
        xor h
        add hl,hl
        jp p,crc_done
        ld a,h
        xor $10
        ld h,a
        ld a,l
        xor $21
        ld l,a
crc_done:
        ld (CRC),hl
        ret

; Starts a byte behind its marker bit.
MARK    macro bits, counter
        ld bits,1
        ld counter,0
again   defl $
        endm

; Makes a bit of the count.
SHIFT   macro bits, counter
        ld a,LONG
        cp counter
        rl bits
        endm

; The same, and goes on to the next bit or ends the byte.
NEXT_JR macro bits, counter
        SHIFT bits, counter
        ld counter,0
        jr nc,again
        ld a,bits
        ret
        endm

NEXT_JP macro bits, counter
        SHIFT bits, counter
        ld counter,0
        jp nc,again
        ld a,bits
        ret
        endm

read1:  MARK l, b
        call edge2
        ret nc
        NEXT_JR l, b

read2:  MARK l, b
        call edge2
        NEXT_JP l, b

read3:  MARK l, b
        ld b,0
        call edge2
        jp nc,none
        SHIFT l, b
        ld a,0
        nop
        ld a,0
        jp nc,again
        ld a,l
        ret

read4:  MARK l, e
        ld a,0
        call first4
        ds 11
        ld a,0
        ds 5
        call edge1
        ds 3
        ld a,e
        cp LONG
        ccf
        rl l
        jr nc,again
        ld a,l
        ret
first4: ld e,0
        jp edge1

read5:  MARK l, b
        call edge2
        ret nc
        NEXT_JP l, b

read6:  ld b,8
bit6:   push bc
        call first6
        call edge1
        ld a,l
        cp LONG
        ccf
        rl h
        xor h
        and $1F
        call none
        pop bc
        djnz bit6
        ld a,h
        ret
first6: ld l,0
        jp wait8

PULSE macro
        ld a,0
        call edge1
        ret nc
        endm

read7:  MARK l, h
        PULSE
        push hl
        ld a,0
        call edge1
        pop hl
        ret nc
        NEXT_JP l, h

read8:  MARK l, h
        PULSE
        ds 2
        PULSE
        NEXT_JP l, h

read9:  MARK l, h
        PULSE
        PULSE
        NEXT_JP l, h

; These two time their pulses in routines right behind them.
NESTED_END macro
        cp e
        rl d
        jr nc,again
        ld a,d
        ret
        nop
        ld e,0
        call edge1
        ret
        endm

read10: MARK d, e
        call $+16
        call $+15
        ld a,LONG
        NESTED_END

read11: MARK d, e
        call $+17
        call $+16
        ld a,(long_in_h+1)
        NESTED_END

read12: MARK l, h
        call edge2
        ret nc
        NEXT_JR l, h

read13: MARK l, b
        call edge2
        jp nc,none
        NEXT_JP l, b

read14: MARK l, b
        ld b,0
        call edge2
        jp nc,none
        SHIFT l, b
        ld a,0
        jp nc,again
        ld a,l
        ret

read16: MARK e, d
        ld a,0
        call edge2
        jr nc,$
        NEXT_JR e, d

read17: MARK l, h
        ld a,0
        call edge2
        jr nc,$
        NEXT_JR l, h

read18: MARK l, b
        ld b,0
        ds 3
        call edge2
        jr nc,$
        sub b
        rl l
        jr nc,again
        ld a,l
        ret

read19: MARK l, b
        ld b,0
        ds 3
        call edge2
        ret nc
        sub b
        rl l
        jr nc,again
        ld a,l
        ret

read20: MARK e, c
        call pulses20
        cp LONG
        ccf
        rl e
        jp nc,again
        ld a,e
        ret
pulses20:
        ld c,0
        call wait19
        jp edge1

read21: MARK l, b
        call edge2
        jr nc,$
        NEXT_JR l, b

read22: MARK e, d
        ld a,0
        call edge2
        ret nc
        NEXT_JR e, d

; C holds the level during the first bit, and only then becomes the byte.
read23: ld h,0
        call edge2
        ld c,1
        jr bit23
next23: push bc
        ld h,0
        call edge2
        pop bc
bit23:  SHIFT c, h
        jr nc,next23
        ld a,c
        ret

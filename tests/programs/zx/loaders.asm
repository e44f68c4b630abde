; A working copy of every tape loader loop that the trap knows, each as a routine for the tests to call.

        org 8000h

; Counts above this over the two pulses of a bit make a 1, in the slowest loop and in the fastest.
LONG    equ 55

; ---- Entry points

edge2:  call edge1              ; 8000h
        ret nc
edge1:  jp 0                    ; 8004h: the test puts the address of an edge loop here
        org 8008h

; 8008h, by kind: the routine that times a pulse, and the edge loop for the byte loops to call.
; Timing takes the present level in A as 0 or 0FFh, and gives the count in A.
        dw time0, wait0, time1, wait1, time2, wait2, time3, wait3, time4, wait4, time5, wait5
        dw time6, wait6, time7, wait7, time8, wait8, time9, wait9, time10, wait10, time11, wait11
        dw time12, wait12, time13, wait13, time14, wait14, time15, wait15, time16, wait16, time17, wait17
        dw time18, wait18, time19, wait19, time20, wait20, time21, wait21, time22, wait22, time23, wait23
        dw time24, wait24, time25, wait25, time26, wait26, time27, wait27, time28, wait28, time29, wait29
        dw time30, wait30, time31, wait31, time32, wait32, time33, wait33, time34, wait34, time35, wait35

; 8098h, by pattern: the routine that reads a byte into A. Every bit starts with a low pulse.
        dw read0, read1, read2, read3, read4, read5, read6, read7, read8, read9
        dw read10, read11, read12, read13, read14, read15, read16, read17, read18

; ---- Timing a pulse

TIME    macro level, counter, wait
        ld level,a
        ld counter,0
        call wait
        ld a,counter
        ret
        endm

time0:  TIME c, b, wait0
time1:  TIME c, b, wait1
time2:  TIME c, b, wait2
time3:  TIME c, b, wait3
time5:  TIME c, b, wait5
time6:  TIME c, b, wait6
time7:  TIME c, b, wait7
time8:  TIME c, b, wait8
time9:  TIME c, b, wait9
time10: TIME c, b, wait10
time11: TIME c, b, wait11
time12: TIME c, b, wait12
time13: TIME c, b, wait13
time15: TIME c, b, wait15
time22: TIME c, b, wait22
time23: TIME c, b, wait23
time25: TIME c, b, wait25
time26: TIME c, b, wait26
time29: TIME c, b, wait29
time34: TIME c, b, wait34
time35: TIME c, b, wait35
time4:  and 40h
        TIME d, e, wait4
time14: and 40h
        TIME c, d, wait14
time16: ld a,40h
        TIME h, l, wait16
time17: ld a,40h
        TIME h, l, wait17
time18: TIME c, b, wait18
time19: cpl
        ld c,0FEh
        TIME l, b, wait19
time20: TIME e, d, wait20
time21: ld d,40h
        TIME c, b, wait21
time24: ld c,0FEh
        TIME b, h, wait24
time27: ld c,0FEh
        TIME b, a, wait27
time28: ld c,0FEh
        TIME b, a, wait28
time30: ld a,40h
        TIME b, c, wait30
time31: ld a,40h
        TIME b, c, wait31
time32: ld h,20h
        TIME c, b, wait32
time33: ld (level33),a
        TIME b, c, wait33

; ---- The edge loops. Most count in B, keep the level in C and end here.

found:  ld a,c
        cpl
        ld c,a
        ld a,LONG
        scf
        ret

wait0:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        rra
        ret nc
        xor c
        and 20h
        jr z,wait0
        jp found

wait1:  in a,(0FEh)
        rra
        and 20h
        or 2
        ld c,a
        cp a
again1: ret nz
        call found
        jr nc,again1
        ld hl,1
delay1: djnz $
        dec hl
        ld a,h
        or l
        jr nz,delay1
        ret

wait2:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        rra
        nop
        xor c
        and 20h
        jr z,wait2
        jp found

wait3:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        xor c
        and 40h
        ret c
        nop
        jr z,wait3
        jp found

wait4:  inc e
        ret z
        in a,(0FEh)
        and 40h
        cp d
        jp z,wait4
        ld d,a
        ret

wait5:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        rra
        xor c
        ret c
        and 20h
        jr z,wait5
        jp found

wait6:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        rra
        xor c
        and 20h
        jr z,wait6
        jp found

; The loops that jump over their way out differ in its length only.
HOP     macro filler
        local loop, look
loop:   inc b
        jr nz,look
        ret
        ds filler
look:   in a,(0FEh)
        rra
        ret z
        xor c
        and 20h
        jr z,loop
        jp found
        endm

wait7:  HOP 2
wait13: HOP 0
wait35: HOP 8

wait8:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        rra
        ret z
        xor c
        and 20h
        jr z,wait8
        jp found

wait9:  inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        xor c
        and 40h
        jr z,wait9
        jp found

wait10: ld b,0FFh
        ld a,7Fh
        in a,(0FEh)
        and 40h
        xor c
        jr z,on10
        ds 9
on10:   ret

wait11: in a,(0FEh)
        rra
        and 20h
        ld c,a
        ret

wait12: ld c,a
        ld a,7Fh
        in a,(0FEh)
        and 40h
        xor c
        jr z,on12
        ld hl,(0)
        ds 11
on12:   ret

wait14: in a,(0FEh)
        inc d
        ret z
        and 40h
        xor c
        jr z,wait14
        ret

wait15: inc b
        ret z
        in a,(0FEh)
        xor c
        and 40h
        jr z,wait15
        jp found

wait16: inc l
        in a,(0FEh)
        and h
        jp z,wait16
        ret

wait17: inc l
        in a,(0FEh)
        and h
        jp nz,wait17
        ld a,l
        ret

wait18: ld a,7Fh
        in a,(0FEh)
        xor c
        and 40h
        jr nz,edge18
        dec b
        jr nz,wait18
        ret
edge18: call found
        ld a,b
        cpl
        ret

wait19: ld a,b
        add a,2
        ld b,a
        jr c,out19
        in a,(c)
        xor l
        and 40h
        jr nz,wait19
out19:  ret

wait20: inc d
        ret z
        ld a,7Fh
        in a,(0FEh)
        rra
        ret nc
        xor e
        and 20h
        jr z,wait20
        ret

wait21: inc b
        ret z
        in a,(0FEh)
        xor c
        and d
        jp z,wait21
        jp found

wait22: inc b
        ret z
        in a,(0FEh)
        add a,a
        jp p,wait22
        ret

wait23: inc b
        ret z
        in a,(0FEh)
        add a,a
        jp m,wait23
        ret

wait24: inc h
        ret z
        in a,(c)
        xor b
        and 40h
        jp z,wait24
        ret

wait25: inc b
        ret z
        ld a,(hl)
        ld a,7Fh
        in a,(0FEh)
        rra
        xor c
        and 20h
        jr z,wait25
        jp found

wait26: inc b
        ret z
        ld a,7Fh
        in a,(0FEh)
        xor c
        ret c
        and 40h
        jr z,wait26
        jp found

IN_F    macro
        db 0EDh, 70h            ; IN F,(C)
        endm

wait27: inc a
        ret z
        IN_F
        jp po,wait27
        ret

wait28: inc a
        ret z
        IN_F
        jp pe,wait28
        ret

wait29: inc b
        jr z,$+2+29
        ld a,7Fh
        in a,(0FEh)
        rra
        jr nc,$+2+27
        xor c
        and 20h
        jr z,wait29
        jp found

wait30: inc c
        jr z,$+2+22
        in a,(0FEh)
        and b
        jp z,wait30
        ret

wait31: inc c
        jr z,$+2+13
        in a,(0FEh)
        and b
        jp nz,wait31
        ret

wait32: ld a,7Fh
        in a,(0FEh)
        rra
        ret nc
        inc b
        ret z
        xor c
        and h
        jp z,wait32
        jp found

wait33: inc c
        jr z,out33
        in a,(0FEh)
level33 equ $+1
        xor 0
        and 40h
        jr z,wait33
out33:  ret

wait34: inc b
        jp z,out33
        ld a,7Fh
        in a,(0FEh)
        rra
        xor c
        and 20h
        jr z,wait34
        jp found

; ---- The byte loops

; Low level, no count, the marker in L, and the masks that two of the edge loops keep in D and H.
START   macro marker
        ld bc,0
        ld d,40h
        ld hl,2000h+marker
        endm

DECIDE  macro
        ld a,LONG
        cp b
        rl l
        endm

done:   ld a,l
        ret

read0:  START 1
bit0:   call edge2
        ret nc
        DECIDE
        ld b,0
        jp nc,bit0
        jp done

read1:  START 1
bit1:   call edge2
        jr nc,$+19
        DECIDE
        ld b,0
        jp nc,bit1
        jp done

read2:  START 1
bit2:   ld b,0
        call edge2
        ret nc
        DECIDE
        ld a,0
        jp nc,bit2
        jp done

read3:  START 1
bit3:   call edge2
        ret nc
        DECIDE
        ld b,0
        jr nc,bit3
        jp done

; Times the second pulse alone.
read4:  ld de,0
        ld l,1
bit4:   ld a,0
        call wait4
        ld e,0
        ds 9
        ld a,0
        ds 5
        call wait4
        ds 3
        ld a,e
        cp 30
        ccf
        rl l
        jr nc,bit4
        jp done

read5:  START 1
bit5:   ld a,0
        call edge1
        ret nc
        ds 2
        ld a,0
        call edge1
        ret nc
        ld a,0
        DECIDE
        ld b,0
        jp nc,bit5
        jp done

read6:  START 1
bit6:   ld a,0
        call edge1
        ret nc
        call edge1
        ret nc
        ld a,0
        DECIDE
        ld b,0
        jp nc,bit6
        jp done

read7:  START 1
bit7:   ld b,0
        call edge2
        jp nc,done
        DECIDE
        ld a,0
        jp nc,bit7
        jp done

read8:  START 1
bit8:   ld b,0
        ds 3
        call edge2
        jr nc,out8
        sub b
        rl l
        jr nc,bit8
out8:   jp done

read9:  START 1
bit9:   ld b,0
        ds 3
        call edge2
        ret nc
        sub b
        rl l
        jr nc,bit9
        jp done

read10: START 1
bit10:  call edge2
        jr nc,out10
        DECIDE
        ld b,0
        jr nc,bit10
out10:  jp done

read11: START 1
bit11:  call edge2
        DECIDE
        ld b,0
        jp nc,bit11
        jp done

read12: ld c,1
bit12:  call both12
        cp LONG
        ccf
        rl c
        jp nc,bit12
        ld a,c
        ret
both12: ld hl,4000h
        call wait16
        jp wait17

read13: ld c,0
        exx
        ld l,1
        exx
bit13:  ld b,0FFh
        ld hl,0
        call both13
        add a,h
        ld hl,long13
        cp (hl)
        ccf
        exx
        rl l
        exx
        ld hl,0
        jr nc,bit13
        exx
        ld a,l
        exx
        ret
both13: call wait18
        jp wait18
long13: db LONG

read14: START 1
bit14:  call edge2
        jp nc,0
        DECIDE
        ld b,0
        jp nc,bit14
        jp done

read15: START 80h
bit15:  call edge2
        ret nc
        ld a,LONG
        cp b
        rr l
        ld b,0
        jp nc,bit15
        jp done

; B holds the level while a bit is timed and the byte in between. The carry marks the first bit.
read16: ld c,0FEh
        scf
        call both16
        ld b,1
        jr take16
bit16:  push bc
        call both16
        pop bc
take16: ld a,LONG
        cp h
        rl b
        jr nc,bit16
        ld a,b
        ret
both16: push af
        xor a
        ld b,a
        ld h,a
        call wait24
        pop af
        ld b,40h
        jp wait24

read17: START 1
bit17:  ld b,0
        call edge1
        call edge1
        jr z,out17
        jr nc,out17
        DECIDE
        jp nc,bit17
out17:  jp done

read18: START 0
        ld e,1
bit18:  call edge2
        jr nc,out18
        ld a,LONG
        cp b
        rl e
        ld b,0
        jr nc,bit18
out18:  ld a,e
        ret

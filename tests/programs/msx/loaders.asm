; A working copy of every tape loader loop that the trap knows, each as a routine for the tests to call.
; The tests select the PSG's port A, whose bit 7 is the tape's level.

        org 0C000h

PSG     equ 0A2h

; Counts above this over the two pulses of a bit make a 1, in the slowest loop and in the fastest.
LONG    equ 50

; At 1200 baud: counts above this make a pulse a start bit's, and these passes last most of a bit.
START   equ 24
WINDOW  equ 38

; ---- Entry points

edge2:  call edge1              ; 0C000h
        ret nc
edge1:  jp 0                    ; 0C004h: the test puts the address of an edge loop here
        org 0C008h

; 0C008h, by kind: the routine that times a pulse, and the edge loop for the byte loops to call.
; Timing takes the present level in A as 0 or 0FFh, and gives the count in A.
        dw time0, wait0, time1, wait1, time2, wait2, time3, wait3, time4, wait4, time5, wait5, time6, wait6
        dw time7, wait7, time8, wait8, time9, wait9, time10, wait10, time11, wait11, time12, wait12
        dw time13, wait13

; 0C040h, by pattern: the routine that reads a byte into A. The last three go on with the level in C.
        dw read0, read1, read2, read3, read4

; ---- Timing a pulse. Only the bit that a loop tests gets the level: the others get its opposite.

TIME    macro flip, level, counter, wait
        xor flip
        ld level,a
        ld counter,0
        call wait
        ld a,counter
        ret
        endm

time0:  TIME 7Fh, e, c, wait0
time1:  ld b,200
        TIME 7Fh, e, c, wait1
time2:  TIME 0, c, b, wait2
time3:  TIME 0, c, b, wait3
time4:  TIME 80h, c, b, wait4
time5:  TIME 40h, c, b, wait5
time6:  TIME 0BFh, c, b, wait6
time7:  TIME 0BFh, c, b, wait7
time8:  TIME 0BFh, c, b, wait8
time9:  TIME 0DFh, c, b, wait9
time10: TIME 80h, c, b, wait10
time11: TIME 7Fh, c, b, wait11
time12: TIME 0BFh, c, b, wait12
time13: TIME 7Fh, c, h, wait13

; ---- The loops for Kansas City data, which keep the level in E

pulse:  ld c,0
wait0:  inc c
        jr z,over0
        in a,(PSG)
        xor e
        jp p,wait0
        ld a,e
        cpl
        ld e,a
        ret
over0:  dec c
        ret

edges:  ld b,WINDOW
        ld c,0
wait1:  in a,(PSG)
        xor e
        jp p,same1
        ld a,e
        cpl
        ld e,a
        inc c
        djnz wait1
        ld a,c
        ret
same1:  nop
        nop
        nop
        nop
        djnz wait1
        ld a,c
        ret

wait2:  call stopkey
        ret c
        in a,(PSG)
        rlca
        jr nc,wait2
        ret

wait3:  call stopkey
        ret c
        in a,(PSG)
        rlca
        jr c,wait3
        ret

stopkey:
        in a,(0AAh)
        and 0F0h
        or 7
        out (0AAh),a
        in a,(0A9h)
        and 10h
        ret nz
        scf
        ret

; ---- The loops for two pulses a bit, which keep the level in C

turn:   ld a,c
        cpl
        ld c,a
        scf
        ret

wait4:  inc b
        nop
        ret z
        ld a,7Fh
        in a,(PSG)
        cpl
        xor c
        and 80h
        jp z,wait4
        jp turn

wait5:  inc b
        ret z
        ld a,7Fh
        in a,(PSG)
        rra
        xor c
        and 40h
        jr nz,wait5
        jp turn

wait6:  inc b
        ret z
        nop
        nop
        in a,(PSG)
        rra
        xor c
        and 40h
        jr z,wait6
        jp turn

wait7:  inc b
        ret z
        ld a,7Fh
        in a,(PSG)
        rra
        xor c
        and 40h
        jr z,wait7
        jp turn

wait8:  inc b
        ret z
        ld a,7Fh
        in a,(PSG)
        rra
        xor c
        ret c
        and 40h
        jr z,wait8
        jp turn

wait9:  inc b
        ret z
        in a,(PSG)
        rra
        rra
        xor c
        and 20h
        jr z,wait9
        jp turn

wait10: inc b
        ret z
        ld a,7Fh
        in a,(PSG)
        cpl
        xor c
        and 80h
        jp z,wait10
        jp turn

wait11: inc b
        ret z
        ld a,7Fh
        in a,(PSG)
        cp a
        ret nz
        xor c
        and 80h
        jr z,wait11
        jp turn

wait12: inc b
        ret z
        ld a,7Fh
        in a,(PSG)
        rra
        ret nc
        xor c
        and 40h
        jr z,wait12
        jp turn

wait13: inc h
        ret z
        in a,(PSG)
        xor c
        jp p,wait13
        jp turn

; ---- The byte loops

; Lets the short pulses of the leader or the stop bits go by, and then the two of the start bit.
startbit:
        call wait3
        call wait2
        ld e,80h
short:  call pulse
        ld a,c
        cp START
        jr c,short
        ld l,8
        jp pulse

; A 0 has one edge within the window and a 1 has three.
read0:  call startbit
bit0:   call edges
        cp 4
        ccf
        ret c
        cp 2
        ccf
        rr d
        ld a,c
        rrca
        call nc,pulse
        call pulse
        dec l
        jp nz,bit0
        ld a,d
        ret

read1:  call startbit
bit1:   call edges
        cp 4
        jp nc,out1
        cp 2
        ccf
        rr d
        ld a,c
        rrca
        call nc,pulse
        call pulse
        dec l
        jp nz,bit1
        ld a,d
out1:   ret

read2:  ld l,1
        ld b,0
bit2:   call edge2
        ret nc
        ld a,LONG
        cp b
        rl l
        ld b,0
        jp nc,bit2
        ld a,l
        ret

read3:  ld l,1
        ld b,0
bit3:   call edge2
        ret nc
        ld a,LONG
        cp b
        ld a,4
        jp c,paint3
        ld a,1
paint3: ld (stripe),a
        rl l
        ld b,0
        jp nc,bit3
        ld a,l
        ret

read4:  ld l,1
        ld h,0
bit4:   call edge2
        ret nc
        ld a,LONG
        cp h
        rl l
        ld h,0
        jp nc,bit4
        ld a,l
        ret

stripe: db 0

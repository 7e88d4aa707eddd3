! The work of textio_bench.cpp done by the Fortran runtime, for comparison:
!   textio_bench_f <folder> [output_lines=2000000] [repeats=3]
! reads <folder>/bench_input.txt (written by textio_bench) with the same
! layouts and writes <folder>/bench_output_fortran.txt with the same records.
! Each pass runs `repeats` times and the best time counts.
program textio_bench_f
  implicit none
  integer, parameter :: nf = 100, ne = 90
  real :: f(nf), e(ne), first_f(nf), first_e(ne)
  real(8) :: checksum, sums(0:3), input_seconds, output_seconds, bytes, seconds
  integer(8) :: t0, t1, rate, i, output_lines, blocks
  integer :: ios, k, r, repeats
  character(len=4096) :: folder, text
  logical :: exists

  call get_command_argument(1, folder)
  output_lines = 2000000
  repeats = 3
  if (command_argument_count() >= 2) then
    call get_command_argument(2, text)
    read(text, *) output_lines
  end if
  if (command_argument_count() >= 3) then
    call get_command_argument(3, text)
    read(text, *) repeats
  end if
  inquire(file=trim(folder)//'/bench_input.txt', size=i, exist=exists)
  if (.not. exists) stop 'bench_input.txt is missing'
  bytes = real(i, 8)

  input_seconds = huge(1d0)
  do r = 1, repeats
    ! Four running sums, added in the same order as textio_bench.cpp.
    sums = 0d0
    blocks = 0
    call system_clock(t0, rate)
    open(10, file=trim(folder)//'/bench_input.txt', status='old', action='read')
    do
      read(10, '(10F8.2)', iostat=ios) f
      if (ios /= 0) exit
      read(10, '(9(E13.6,2X))', iostat=ios) e
      if (ios /= 0) exit
      do k = 1, nf
        sums(mod(k - 1, 4)) = sums(mod(k - 1, 4)) + real(f(k), 8)
      end do
      do k = 1, ne
        sums(mod(k - 1, 4)) = sums(mod(k - 1, 4)) + real(e(k), 8)
      end do
      if (blocks == 0) then
        first_f = f
        first_e = e
      end if
      blocks = blocks + 1
    end do
    close(10)
    call system_clock(t1)
    seconds = real(t1 - t0, 8) / real(rate, 8)
    input_seconds = min(input_seconds, seconds)
    checksum = (sums(0) + sums(1)) + (sums(2) + sums(3))
  end do

  output_seconds = huge(1d0)
  do r = 1, repeats
    call system_clock(t0)
    open(20, file=trim(folder)//'/bench_output_fortran.txt', status='replace')
    do i = 0, output_lines - 1
      write(20, '(F8.1,F8.2,G10.3)') first_f(mod(i, nf) + 1), first_e(mod(i, ne) + 1), &
          first_f(mod(i * 7, nf) + 1) * first_e(mod(i * 3, ne) + 1)
    end do
    close(20)
    call system_clock(t1)
    seconds = real(t1 - t0, 8) / real(rate, 8)
    output_seconds = min(output_seconds, seconds)
  end do

  write(*, '(A,F0.1)') 'input_megabytes ', bytes / 1d6
  write(*, '(A,F0.3)') 'input_seconds ', input_seconds
  write(*, '(A,F0.1)') 'input_mb_per_s ', bytes / 1d6 / input_seconds
  write(*, '(A,ES24.17)') 'input_checksum ', checksum
  write(*, '(A,I0)') 'output_lines ', output_lines
  write(*, '(A,F0.3)') 'output_seconds ', output_seconds
  write(*, '(A,F0.0)') 'output_lines_per_s ', real(output_lines, 8) / output_seconds
end program textio_bench_f

! The record loop of the post-processor written plainly in Fortran, as the
! yardstick for the C++ program: it reads the same contour file with the same
! formats, one time record at a time, and writes the zone of every record to a
! plot file with the same point format.
!
!   contour_loop CONTOUR_FILE PLOT_FILE SEGMENTS LAYERS ACTIVE OUTPUTS SLOT_OF_2
!
! SEGMENTS and LAYERS are the grid, ACTIVE the active constituents (their names
! are in the header), OUTPUTS the constituents whose values each record holds,
! SLOT_OF_2 the plot slot of constituent 2 (0 when it has none). One waterbody,
! one branch, no tributary. The elevation column comes from the header's layer
! thicknesses on a flat bottom at 100, not from a full set-up.
program contour_loop
  implicit none
  character(len=512) :: contour_file, plot_file, arg
  integer :: imx, kmx, nac, nout, slot2
  integer :: us, ds, kt, cus, i, k, j, n, jday, iyear, ios, nzone, idummy, idummy2
  integer, allocatable :: kb(:)
  real, allocatable :: dlx(:), h(:), t2(:,:), c2(:,:,:), fa(:,:), hyd(:,:), sfa(:), sb(:), z(:)
  real, allocatable :: tgrid(:,:), ldom(:,:), doxy(:,:), dist(:), el(:)
  real :: jdayr, bva, bvb, dummy(2)
  character(len=72) :: title
  character(len=18), allocatable :: names(:)
  character(len=9) :: month
  real, parameter :: empty = -99.0, factor2 = 1.1574E-5

  call get_command_argument(1, contour_file)
  call get_command_argument(2, plot_file)
  call get_command_argument(3, arg); read (arg, *) imx
  call get_command_argument(4, arg); read (arg, *) kmx
  call get_command_argument(5, arg); read (arg, *) nac
  call get_command_argument(6, arg); read (arg, *) nout
  call get_command_argument(7, arg); read (arg, *) slot2

  allocate (kb(imx), dlx(imx), h(kmx), t2(kmx, imx), c2(kmx, imx, nout), fa(kmx, imx), hyd(kmx, imx))
  allocate (sfa(imx), sb(imx), z(imx), tgrid(kmx, imx), ldom(kmx, imx), doxy(kmx, imx), dist(imx), el(kmx + 1))
  allocate (names(max(nac, 1)))

  open (46, file=trim(contour_file), status='old')
  do n = 1, 11
    read (46, '(A72)') title
  end do
  read (46, '(8(I8,2X))') idummy
  read (46, '(8(I8,2X))') idummy, idummy2
  read (46, '(9(I8,2X))') us, ds
  read (46, '(9(I8,2X))') (kb(i), i=us, ds)
  read (46, '(8(E13.6,2X))') (dlx(i), i=1, imx)
  read (46, '(8(E13.6,2X))') (h(k), k=1, kmx)
  read (46, '(8(I8,2X))') idummy
  read (46, '(A18)') (names(j), j=1, nac)

  el(kmx + 1) = 100.0
  do k = kmx, 1, -1
    el(k) = el(k + 1) + h(k)
  end do
  dist(us) = dlx(us) / 2.0
  do i = us + 1, ds
    dist(i) = (dlx(i) + dlx(i - 1)) / 2.0 + dist(i - 1)
  end do

  open (21, file=trim(plot_file), status='replace')
  write (21, '(A)') ' TITLE ="Reservoir"'
  write (21, '(''VARIABLES = X, Z, temp, ldom, doxy'')')
  nzone = 0
  do
    t2 = 0.0
    c2 = 0.0
    read (46, '(F12.4,5X,A9,5X,I2,5X,I4)', iostat=ios) jdayr, month, jday, iyear
    if (ios /= 0) exit
    read (46, '(9(I8,2X))') kt
    read (46, '(9(E13.6,2X))')
    read (46, '(9(E13.6,2X))')
    read (46, '(9(I8,2X))') cus
    read (46, '(9(E13.6,2X))') bva, bvb
    read (46, '(9(E13.6,2X))') (sfa(i), i=cus, ds)
    do i = cus, ds
      read (46, '(9(E13.6,2X))') (fa(k, i), k=kt + 1, kb(i))
    end do
    do i = cus, ds
      read (46, '(9(E13.6,2X))') (hyd(k, i), k=kt, kb(i))
    end do
    read (46, '(9(E13.6,2X))') (sb(i), i=cus, ds)
    read (46, '(9(E13.6,2X))') (z(i), i=cus, ds)
    do i = cus, ds
      read (46, '(9(E13.6,2X))') (t2(k, i), k=kt, kb(i))
    end do
    do j = 1, nout
      do i = cus, ds
        read (46, '(9(E13.6,2X))') (c2(k, i, j), k=kt, kb(i))
      end do
    end do
    nzone = nzone + 1

    tgrid = empty
    ldom = empty
    doxy = empty
    do i = us, ds
      do k = kt, kb(i)
        tgrid(k, i) = t2(k, i)
        if (nout >= 10) ldom(k, i) = c2(k, i, 10)
        if (nout >= 14) doxy(k, i) = c2(k, i, 14)
        if (slot2 == 10) ldom(k, i) = c2(k, i, 10) * factor2
        if (slot2 == 14) doxy(k, i) = c2(k, i, 14) * factor2
      end do
    end do

    write (21, '(''ZONE T="constituents AT TIME '',F7.3,''", I='',I3,'', J='',I3,'', F=POINT'')') &
      jdayr, kmx - 2, ds - us + 1
    do i = us, ds
      do k = 2, kmx - 1
        if (k == kt) then
          dummy(1) = ((el(k) - z(i)) + el(k + 1)) * 0.5
        else
          dummy(1) = (el(k) + el(k + 1)) * 0.5
        end if
        write (21, '(F8.1,F8.2,1X,G10.3,2(1X,G10.3))') dist(i), dummy(1), tgrid(k, i), ldom(k, i), doxy(k, i)
      end do
    end do
  end do
  close (21)
  close (46)
end program contour_loop

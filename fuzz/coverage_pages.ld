/* Gives the coverage counters pages of their own, directly followed by the
   coverage PC table, so that the fuzz harness can turn exactly those pages into
   memory shared with the children it forks. Inserted into the default script. */
SECTIONS
{
  __sancov_cntrs : ALIGN(4096) { *(__sancov_cntrs) }
  __sancov_pcs : { *(__sancov_pcs) }
}
INSERT AFTER .data;

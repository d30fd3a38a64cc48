// A replaced piece leaves WebGL buffers behind that only the garbage collector frees, and it
// does not count them: without a collection now and then every followed edit adds megabytes.
// Chromium runs with --js-flags=--expose-gc. A full collection costs about a millisecond a
// piece, so it waits for two seconds without a file to show (at 10,000 pieces one show may take
// longer); in a small world it also follows every twentieth update in a row.

let timer   = 0;
let updates = 0;
let busy    = 0; // when the last show ended or came

export function showBusy ()
{
   busy = performance .now ();
}

// showing () says whether a show is under way.
export function collectGarbageSoon (pieces, showing)
{
   if (typeof gc !== "function")
      return;

   clearTimeout (timer);

   if (++ updates >= 20 && pieces <= 200)
   {
      updates = 0;
      gc ();
   }
   else
   {
      timer = setTimeout (function collect ()
      {
         if (showing () || performance .now () - busy < 2000)
         {
            timer = setTimeout (collect, 2000);
            return;
         }

         updates = 0;
         gc ();
      },
      2000);
   }
}

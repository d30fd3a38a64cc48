// Work on the page's thread in slices short enough that the page always answers: between slices
// it takes its input, the program's messages and the questions whether it still lives.

export const SliceMilliseconds = 150;

// How often a load draws a frame of the pieces made so far: every two seconds, or so that drawing
// takes at most a fifth of the time where a frame takes longer (100,000 pieces with their
// manipulators). Where frames take long, one comes at the latest when the pieces have doubled
// since the last, so that no frame takes much longer than the one before: the program's watchdog
// allows a frame thrice the slowest of late.
const FrameMilliseconds = 2000;
const WorkPerFrame      = 4;
const SlowFrame         = 1000;

// sinceFrame: milliseconds since the last frame, which took lastFrame and drew drawn pieces of the
// made so far.
export function frameDue (sinceFrame, lastFrame, made, drawn)
{
   return sinceFrame > Math .max (FrameMilliseconds, WorkPerFrame * lastFrame) || (lastFrame > SlowFrame && made >= 2 * drawn);
}

// The page takes its events before this resolves; a timer would wait at least 4 ms.
export function pageTurn ()
{
   return new Promise (resolve =>
   {
      const channel = new MessageChannel ();

      channel .port1 .onmessage = () =>
      {
         channel .port1 .close ();
         resolve ();
      };
      channel .port2 .postMessage (null);
   });
}

// fn (item, index) for each item in order, in slices; their results.
export async function mapInSlices (items, fn)
{
   const results = [ ];
   let start     = performance .now ();

   for (const [index, item] of items .entries ())
   {
      results .push (fn (item, index));

      if (performance .now () - start > SliceMilliseconds)
      {
         await pageTurn ();
         start = performance .now ();
      }
   }

   return results;
}

// Work on the page's thread in slices short enough that the page always answers: between slices
// it takes its input, the program's messages and the questions whether it still lives.

export const SliceMilliseconds = 150;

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

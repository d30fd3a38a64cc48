// The boxes of the shown pieces, from their lines, and which of them go into another.
import { bodyOf, shownPieces } from "./sceneGraph.js";
import { lineValues } from "./pieceLine.js";
import { shownLines } from "./shownWorld.js";
import { BoxIndex, boxOf, overlapsAny } from "./snapping.js";

let world = null; // { lines, boxes, index } of the lines last looked at
let told  = null; // whether the editor's pieces stand by the back corner; null: no editor said

// The corner the linked editor's library places pieces by: picks and drags then read nothing of
// how the scene draws them.
export function setBackCorner (back)
{
   if (typeof back === "boolean" && back !== told)
   {
      told  = back;
      world = null;
   }
}

// A piece line's velikost and poloha, each as three numbers' texts.
export function sizeAndPosition (line)
{
   const values = lineValues (line);

   return values ? [values .velikost .split (" "), values .poloha .split (" ")] : [[0, 0, 0], [0, 0, 0]];
}

// The library's corner, where no editor said it, from the first pieces' bodies as X_ITE draws them
// against their lines: whether only the back-corner rule fits (with rz = 2 both do).
function backCorner (pieces, lines)
{
   for (let n = 0; n < Math .min (10, pieces .length, lines .length); ++ n)
   {
      try
      {
         const { dilek, matrix: path } = bodyOf (pieces [n]);
         const min   = new X3D .Vector3 ();
         const max   = new X3D .Vector3 ();
         const fits  = back =>
         {
            const box = boxOf (... sizeAndPosition (lines [n]), back);

            return Math .abs (box .min [2] - min .z * 100) < 1 && Math .abs (box .max [2] - max .z * 100) < 1;
         };

         dilek .getBBox (new X3D .Box3 ()) .multRight (path) .getExtents (min, max);

         if (fits (true) !== fits (false))
            return fits (true);
      }
      catch
      {
         return false;
      }
   }

   return false;
}

// The boxes of the shown pieces as their lines and the library give them, with an index over them;
// kept while the lines stay.
export function shownBoxes ()
{
   const lines = shownLines ();

   if (!lines ?.length)
      return null;

   if (world ?.lines !== lines)
   {
      const back  = told ?? backCorner (shownPieces (), lines);
      const boxes = lines .map (line => boxOf (... sizeAndPosition (line), back));

      let index = null;

      world = { lines, boxes, get index () { return index ??= new BoxIndex (boxes); } };
   }

   return world;
}

// The selected pieces among numbers that go into another piece.
export function overlapping (numbers)
{
   if (![... numbers] .some (n => n > 0))
      return new Set (); // nothing selected: the pieces' boxes need not be made

   const shown  = shownBoxes ();
   const all    = shown ?.boxes ?? [ ];
   const found  = new Set ();
   const wanted = [... numbers] .filter (n => all [n - 1]);
   // A few pieces are looked at against all; many through the index.
   const within = wanted .length > 20 ? shown .index : { boxes: all, near: () => all .map ((_, i) => i) };

   for (const n of wanted)
   {
      if (overlapsAny (within, all [n - 1], i => i === n - 1))
         found .add (n);
   }

   return found;
}


// A big scene's pieces made in slices of work short enough that the page always answers: between
// slices the page takes its input and the program's messages, a full frame shows the pieces
// made so far every few seconds, and a newer file of the same head takes over the lines still to
// make.
import { browser } from "./browser.js";
import { planCatchUp } from "./changes.js";
import { hideIfHidden } from "./hiding.js";
import { report } from "./host.js";
import { pieceFactory, retirePieces } from "./pieceUpdates.js";
import { pieceMaker, setPieceMaker } from "./shownWorld.js";
import { SliceMilliseconds, frameDue, pageTurn } from "./slices.js";
import { PieceMaker } from "./standins/PieceMaker.js";
import { flushDrawings, holdDrawings } from "./standins/drawing.js";


// The maker of the scene's pieces, a new one for a new scene.
function makerFor (scene, first)
{
   if (pieceMaker () ?.scene !== scene)
   {
      pieceMaker () ?.dispose ();
      setPieceMaker (new PieceMaker (scene));
      pieceMaker () .start (first);
   }

   return pieceMaker ();
}

// Adds the pieces of the request's lines to the scene, from the newest piece lines of the same
// head as they come (newer () gives them, or null); { lines, pieces } made, or null when a newer
// file took over meanwhile (superseded ()).
export async function addPieces (scene, lines, { newer, superseded })
{
   // X_ITE draws a frame whenever the drawings change: they change only now and then.
   holdDrawings (true);

   try
   {
      return await addSlices (scene, lines, { newer, superseded });
   }
   finally
   {
      holdDrawings (false);
   }
}

async function addSlices (scene, lines, { newer, superseded })
{
   const maker  = makerFor (scene, lines [0]);
   const shown  = [ ];
   const pieces = [ ];
   let framed   = performance .now ();
   let frame    = 0; // how long the last frame took
   let drawn    = 0; // the pieces it drew

   while (shown .length < lines .length)
   {
      const newest = newer ();

      if (newest)
      {
         lines = newest;
         remakeChanged (scene, shown, pieces, lines);
      }

      await maker .prepare (lines .slice (shown .length, shown .length + 200));

      if (superseded ())
         return null;

      const start   = performance .now ();
      const factory = pieceFactory (scene);

      while (shown .length < lines .length && performance .now () - start < SliceMilliseconds)
      {
         const line = lines [shown .length];

         pieces .push (factory .make (line));
         shown .push (line);
         hideIfHidden (pieces .at (-1), pieces .length);
      }

      factory .done ();
      report ("progress", { made: shown .length, total: lines .length });

      if (frameDue (performance .now () - framed, frame, shown .length, drawn))
      {
         const drawing = performance .now ();

         flushDrawings ();
         await browser .nextFrame ();
         framed = performance .now ();
         frame  = framed - drawing;
         drawn  = shown .length;
      }
      else
      {
         await pageTurn ();
      }

      if (superseded ())
         return null;
   }

   return { lines: shown, pieces };
}

// The pieces made so far (of the lines shown) that newer lines change are made anew.
function remakeChanged (scene, shown, pieces, lines)
{
   const { restyle, keep } = planCatchUp (shown, lines);
   const factory = pieceFactory (scene);
   const retired = [ ];

   for (const i of restyle)
   {
      if (!factory .restyle (pieces [i], lines [i]))
      {
         retired .push (pieces [i]);
         pieces [i] = factory .make (lines [i]);
      }

      shown [i] = lines [i];
   }

   if (keep < shown .length)
   {
      retired .push (... pieces .splice (keep));
      shown .length = keep;
   }

   factory .done ();

   if (retired .length)
      retirePieces (retired);
}

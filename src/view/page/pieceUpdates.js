// The shown world's pieces made anew where their lines changed, in place: a stand-in takes its
// new numbers, other pieces are made anew and the old ones taken out.
import { browser } from "./browser.js";
import { planUpdate } from "./changes.js";
import { restoreManipulators } from "./manipulators.js";
import { createPiece, isPiece, undisturbed } from "./sceneGraph.js";
import { drawsStandIns, pieceMaker, shownWorld } from "./shownWorld.js";
import { isStandIn } from "./standins/records.js";

// A piece taken out of the world stays live: its sensors stay registered with the browser, which
// keeps the whole piece in memory, some megabytes for every followed edit. Disposing of it
// takes it out of every list of the browser, the world's root nodes among them; the world takes
// the pieces that take their places first. A stand-in leaves its kind's drawing.
export function retirePieces (pieces)
{
   browser [Symbol .for ("X_ITE.X3DRoutingContext.processEvents")] ?.();

   const instances = pieces .filter (piece => !isStandIn (piece));

   for (const piece of pieces)
   {
      if (isStandIn (piece))
         piece .drawing .remove (piece);
   }

   restoreManipulators (instances);

   for (const node of instances)
      node .dispose ();
}

// Makes the pieces of lines with the shown world's maker, as stand-ins where it can; the new
// instances are put among the root nodes. make (line) → piece; done () → the number of instances.
export function pieceFactory (scene)
{
   const maker = pieceMaker () ?.scene === scene ? pieceMaker () : null;
   const added = [ ];

   return {
      make (line)
      {
         if (maker ?.canMake (line))
            return maker .make (line);

         const instance = createPiece (scene, line);

         added .push (instance);

         return instance;
      },
      restyle (piece, line)
      {
         return Boolean (maker ?.restyle (piece, line));
      },
      done ()
      {
         if (added .length)
            scene .getRootNodes () .push (... added);

         return added .length;
      },
   };
}

// When only piece lines changed since the world was built, replaces just the pieces that
// differ; X_ITE spends most of a load making the pieces from their prototype. The number of
// instances made (the rest are stand-ins), or null when it cannot. always: even where loading the
// file anew would cost less.
export function updatePieces (split, always = false)
{
   const world = shownWorld ();

   if (!world ?.pieces || world .head !== split .head)
      return null;

   const { pieces, lines: before } = world;
   const after = split .lines;
   const plan  = planUpdate (before, after, i => undisturbed (pieces [i]), drawsStandIns (), always);

   if (!plan)
      return null;

   const { kept, keptAtEnd } = plan;
   const factory = pieceFactory (world .scene);
   const removed = [ ];

   if (before .length === after .length)
   {
      // Piece for piece: stand-ins take their new lines in place.
      for (let i = kept; i < before .length - keptAtEnd; ++ i)
      {
         if ((before [i] === after [i] && undisturbed (pieces [i])) || factory .restyle (pieces [i], after [i]))
            continue;

         removed .push (pieces [i]);
         pieces [i] = factory .make (after [i]);
      }
   }
   else
   {
      const made = after .slice (kept, after .length - keptAtEnd) .map (line => factory .make (line));

      removed .push (... pieces .splice (kept, before .length - kept - keptAtEnd, ... made));
   }

   world .lines = after;

   const instances = factory .done ();

   if (removed .length)
      retirePieces (removed);

   return instances;
}

// The pieces of a world loaded whole from its text: its last root nodes, one for each piece line,
// or null when they are not all pieces.
export function loadedPieces (scene, lines)
{
   const roots = scene .getRootNodes ();
   const first = roots .length - lines .length;

   if (first < 0)
      return null;

   const pieces = Array .from (lines, (line, i) => roots [first + i] ?.getValue ());

   return pieces .every (isPiece) ? pieces : null;
}

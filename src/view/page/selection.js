// The live link with the editor that writes the file: its selected pieces outlined, their
// manipulators shown (by default theirs only), and the camera turned to the current one. The
// outlines are a root node of their own before the pieces, so the pieces stay as the file makes
// them.
import { browser } from "./browser.js";
import { applyHidden, isHidden } from "./hiding.js";
import { report } from "./host.js";
import { makeInstances } from "./instances.js";
import { applyManipulators, setSelectedOnly } from "./manipulators.js";
import { overlapping } from "./overlaps.js";
import { pieceBox, pieceNumbered, shownPieces } from "./sceneGraph.js";

// A selection of more pieces than this shows the current piece's manipulators only: its other
// pieces stay drawn with their kinds, outlined.
const ManyPieces = 20;

// linked: an editor sent it; a viewer started by hand has none.
let selection = { pieces: [ ], current: 0, linked: false };
let outline   = null;

// Twelve edges of the unit cube about the origin, drawn in a colour no piece is made of.
function createOutlineShape (scene, colour)
{
   const shape      = scene .createNode ("Shape");
   const lines      = scene .createNode ("IndexedLineSet");
   const coordinate = scene .createNode ("Coordinate");
   const appearance = scene .createNode ("Appearance");
   const material   = scene .createNode ("Material");
   const corners    = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1],
                       [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];

   coordinate .point = new X3D .MFVec3f (... corners .map (c => new X3D .SFVec3f (... c .map (n => n / 2))));
   lines .coordIndex = new X3D .MFInt32 (0, 1, 2, 3, 0, -1, 4, 5, 6, 7, 4, -1, 0, 4, -1, 1, 5, -1, 2, 6, -1, 3, 7, -1);
   lines .coord      = coordinate;
   material .diffuseColor  = new X3D .SFColor (0, 0, 0);
   material .emissiveColor = new X3D .SFColor (... colour);
   appearance .material    = material;
   shape .appearance       = appearance;
   shape .geometry         = lines;
   shape .pointerEvents    = false; // a click on the outline is a click on what lies behind

   return shape;
}

// The outlines live in one group, a root node before the pieces: the current piece's in
// magenta, those of the other selected pieces in orange, those that go into another piece in red.
function createOutline (scene)
{
   const group = scene .createNode ("Group");

   scene .getRootNodes () .splice (0, 0, group .getValue ());

   return { scene, group, current: createOutlineShape (scene, [1, 0, 0.8]),
            other: createOutlineShape (scene, [1, 0.55, 0]), overlap: createOutlineShape (scene, [1, 0, 0]) };
}

// Where the outlines go: for each selected piece shown, the centre and size of a box a little
// larger than its body, and the outline's shape.
function outlinesWanted ()
{
   const wanted = new Set (selection .pieces);

   wanted .add (selection .current);

   const overlaps = overlapping (wanted);
   const pieces   = shownPieces ();
   const placed   = [ ];

   for (const count of wanted)
   {
      const piece = pieces [count - 1];

      if (!piece || isHidden (count))
         continue;

      const box    = pieceBox (piece);
      const size   = box .size;
      const margin = 0.04 + 0.02 * Math .max (size .x, size .y, size .z);
      const shape  = overlaps .has (count) ? "overlap" : count === selection .current ? "current" : "other";

      placed .push ([box .center .x, box .center .y, box .center .z, size .x + margin, size .y + margin, size .z + margin, shape]);
   }

   return placed;
}

// Puts an outline around every selected piece.
function placeOutline ()
{
   const scene = browser .currentScene;

   if (outline ?.scene !== scene)
      outline = createOutline (scene);

   const placed = outlinesWanted ();
   const key    = JSON .stringify (placed);

   // The same outlines set anew would cost a frame of the whole world, after every followed edit.
   if (key === outline .placed)
      return;

   outline .placed = key;
   outline .group .children = new X3D .MFNode (... placed .map (([x, y, z, sx, sy, sz, shape]) =>
   {
      const transform = scene .createNode ("Transform");

      transform .translation = new X3D .SFVec3f (x, y, z);
      transform .scale       = new X3D .SFVec3f (sx, sy, sz);
      transform .children    = new X3D .MFNode (outline [shape]);

      return transform;
   }));
}

export function mark (pieces, current)
{
   selection = { pieces, current, linked: true };
   showSelection ();
}

function showSelection ()
{
   const { current } = selection;

   try
   {
      // Selected pieces show their manipulators, which only instances have.
      if (selection .linked)
         makeInstances ((selection .pieces .length > ManyPieces ? [current] : [current, ... selection .pieces]) .filter (n => !isHidden (n)));

      applyHidden ();
      placeOutline ();
      showManipulators ();
      report ("marked", { current });
   }
   catch (error)
   {
      console .warn ("outline:", error);
   }
}

// Whether piece n (counted from 1) is selected in the editor.
export function isSelected (n)
{
   return n === selection .current || selection .pieces .includes (n);
}

export function anySelected ()
{
   return selection .current > 0 || selection .pieces .length > 0;
}

// Turns the camera to the current piece.
export function frame ()
{
   const layer     = browser .getActiveLayer ();
   const viewpoint = layer ?.getViewpoint ();
   const instance  = pieceNumbered (selection .current);

   if (viewpoint && instance && !isHidden (selection .current))
      viewpoint .lookAtBBox (layer, pieceBox (instance), 1, 2 - 1.618034, false);
}

// The outlines again, around the pieces of a world shown anew.
export function remark ()
{
   showSelection ();
}

function showManipulators ()
{
   applyManipulators (shownPieces (), selection .linked ? selection : null);
}

// On: only the selected pieces show their manipulators; off: every piece as the file says.
export function manipulators (selectedOnly)
{
   setSelectedOnly (selectedOnly);

   if (browser .currentScene)
      showManipulators ();
}

// The editor's selection as last marked: { pieces, current, linked }.
export function selected ()
{
   return selection;
}

// The pieces that would fall ("Stojí to?" in the editor): each outlined in yellow, with an arrow
// from its side the way it would go; in a step's picture of the instructions, the pieces to hold,
// marked so in the blue of the pages' marks to hold. Like the selection's outlines, a root node of
// its own before the pieces, so the pieces stay as the file makes them.
import { browser } from "./browser.js";
import { isHidden } from "./hiding.js";
import { Ways, markMatrices } from "./markMatrices.js";
import { pieceBox, shownPieces } from "./sceneGraph.js";
import { MatrixFloats, NormalFloats, normalMatrix } from "./standins/instanceBuffer.js";

const FallColour = [1, 0.85, 0];
const HoldColour = [0, 90 / 255, 180 / 255];
const Stride     = MatrixFloats + NormalFloats;

let marks  = [ ]; // [piece, way]
let colour = FallColour;
let shown  = null;

// pieces: the pieces counted from 1; ways: the way of each. Anything else is no list.
export function falling (pieces, ways)
{
   mark (pieces, ways, FallColour);
}

export function holding (pieces, ways)
{
   mark (pieces, ways, HoldColour);
}

function mark (pieces, ways, markColour)
{
   if (!Array .isArray (pieces) || !Array .isArray (ways) || pieces .length !== ways .length)
      return;

   marks  = pieces .map ((n, i) => [n, ways [i]]) .filter (([n, way]) => Number .isInteger (n) && n > 0 && way in Ways);
   colour = markColour;
   showFalling ();
}

// X_ITE's component with InstancedShape, loaded once: all marks are drawn in three draws, one
// for the outlines and two for the arrows, however many there are (hundreds in a picture of the
// instructions, each otherwise a draw of its own).
let instancing = null;
let instanced  = false;

export function marksReady ()
{
   instancing ??= browser .loadComponents (browser .getComponent ("X_ITE")) .then (() => { instanced = true; });

   return instancing;
}

// The twelve edges of the unit cube about the origin.
function outlineGeometry (scene)
{
   const lines      = scene .createNode ("IndexedLineSet");
   const coordinate = scene .createNode ("Coordinate");
   const corners    = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1],
                       [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];

   coordinate .point = new X3D .MFVec3f (... corners .map (c => new X3D .SFVec3f (... c .map (n => n / 2))));
   lines .coordIndex = new X3D .MFInt32 (0, 1, 2, 3, 0, -1, 4, 5, 6, 7, 4, -1, 0, 4, -1, 1, 5, -1, 2, 6, -1, 3, 7, -1);
   lines .coord      = coordinate;

   return lines;
}

// An arrow one unit long along +y from the origin: a shaft and a head, each about the origin.
function arrowGeometry (scene)
{
   const cylinder = scene .createNode ("Cylinder");
   const cone     = scene .createNode ("Cone");

   cylinder .radius   = 0.05;
   cylinder .height   = 0.7;
   cone .bottomRadius = 0.14;
   cone .height       = 0.3;

   return [cylinder, cone];
}

function instancedShape (scene, geometry, appearance)
{
   const shape = scene .createNode ("InstancedShape", false);

   shape .getField ("geometry") .setValue (geometry .getValue ());
   shape .getField ("appearance") .setValue (appearance .getValue ());
   shape .getField ("pointerEvents") .setValue (false);
   shape .setup ();

   return shape;
}

function createGroup (scene)
{
   const group      = scene .createNode ("Group");
   const appearance = scene .createNode ("Appearance");
   const material   = scene .createNode ("Material");

   material .diffuseColor = new X3D .SFColor (0, 0, 0);
   appearance .material   = material;

   const shapes = [outlineGeometry (scene), ... arrowGeometry (scene)] .map (geometry => instancedShape (scene, geometry, appearance));

   group .getValue () .getField ("children") .setValue (shapes);
   scene .getRootNodes () .splice (0, 0, group .getValue ());

   return { scene, material, colour: null, shapes };
}

// Each mark's outline, shaft and head, from the matrices markMatrices () gives.
function draw (places)
{
   ["outline", "shaft", "head"] .forEach ((part, i) =>
   {
      const data = new Float32Array (Math .max (1, places .length) * Stride);

      places .forEach ((place, k) =>
      {
         data .set (place [part], k * Stride);
         normalMatrix (place [part], data, k * Stride + MatrixFloats);
      });

      shown .shapes [i] .setInstanceData (data, places .length, false);
   });

   browser .addBrowserEvent ();
}

// The marks again, around the pieces as they are now: after a new world, or new marks.
export function showFalling ()
{
   const scene = browser .currentScene;

   if (!scene)
      return;

   try
   {
      if (!instanced)
      {
         marksReady () .then (showFalling);
         return;
      }

      if (shown ?.scene !== scene)
         shown = createGroup (scene);

      const pieces = shownPieces ();
      const placed = marks .filter (([n]) => pieces [n - 1] && !isHidden (n));

      if (shown .colour !== colour)
      {
         shown .material .emissiveColor = new X3D .SFColor (... colour);
         shown .colour = colour;
      }

      draw (placed .map (([n, way]) =>
      {
         const { center, size } = pieceBox (pieces [n - 1]);

         return markMatrices ({ center: [center .x, center .y, center .z], size: [size .x, size .y, size .z] }, way);
      }));
   }
   catch (error)
   {
      console .warn ("falling:", error);
   }
}

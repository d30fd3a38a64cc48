// What the program asks of the shown world to check it: the probe of its pieces and the patches
// of X_ITE.
import { browser } from "./browser.js";
import { report, reportFailure } from "./host.js";
import { lineValues } from "./pieceLine.js";
import { bodyOf, scenePieces, shownPieces } from "./sceneGraph.js";
import { mapInSlices } from "./slices.js";
import { isStandIn } from "./standins/records.js";

// The body of a piece in scene coordinates and its geometry: a stand-in's from its kind where it
// can, without making its tree.
function bodyBox (instance, modelMatrix)
{
   const values = isStandIn (instance) ? lineValues (instance .line) : null;
   const body   = values && instance .drawing .bodyFor (values);

   if (body)
      return { box: body .box .multRight (modelMatrix), geometry: body .geometry };

   const { dilek, matrix } = bodyOf (instance);
   const box      = dilek .getBBox (new X3D .Box3 ()) .multRight (matrix .multRight (modelMatrix));
   const geometry = instance .getBody () .getNamedNode ("TVAR") .getValue () ._geometry .getValue ();

   if (isStandIn (instance))
      instance .forgetTree ();

   return { box, geometry };
}

// The body of a piece in scene coordinates, and its geometry's type, as a line: its number, tvar,
// geometry type and the corners of its bounding box.
function probeLine (number, instance, modelMatrix)
{
   const { box, geometry } = bodyBox (instance, modelMatrix);
   const tvar = instance .getField ("tvar") .getValue ();
   const min  = new X3D .Vector3 ();
   const max  = new X3D .Vector3 ();

   box .getExtents (min, max);

   const numbers = [min .x, min .y, min .z, max .x, max .y, max .z] .map (n => n .toFixed (3) .replace (/^-(0\.0+)$/, "$1"));

   return [number, tvar, geometry ?.getTypeName () ?? "", ... numbers] .join ("\t");
}

// The body of each Dilek piece in scene coordinates, and its geometry's type. The world is not
// drawn meanwhile: a frame of a big world without a graphics card takes seconds, which the walk
// would wait for between its slices.
export async function probe ()
{
   browser .endUpdate ();

   try
   {
      const lines = await mapInSlices (scenePieces (), ({ instance, matrix }, i) => probeLine (i + 1, instance, matrix));

      report ("probed", { lines });
   }
   catch (error)
   {
      reportFailure (error);
   }
   finally
   {
      browser .beginUpdate ();
   }
}

// Whether each patch of X_ITE (patches/x_ite) is in place, as a fact it makes observable in
// the shown world, whose first two pieces have manipulators.
export async function patches ()
{
   await browser .loadComponents (browser .getComponent ("X_ITE")) .catch (error => console .warn ("patches:", error));

   const sphere = index =>
   {
      const ball = shownPieces () [index] .getBody () .getNamedNode ("K0") .getValue ();

      return ball .getBody () .getRootNodes () [0] .getValue () ._children [0] .getValue () ._geometry .getValue ();
   };

   const facts = {
      "01-shared-primitive-geometry": () => sphere (0) !== sphere (1) && sphere (0) .getVertices () === sphere (1) .getVertices (),
      "02-light-weak-sets": () => /#one\b/ .test (X3D .IterableWeakSet .toString ()),
      "03-field-accessors-on-prototypes": () =>
      {
         const transform = sphere (0) .getExecutionContext () .getRootNodes () [0] .getValue ();

         return transform ._translation && !Object .hasOwn (transform, "_translation");
      },
      "04-light-interests": () =>
      {
         const field = new X3D .SFBool ();

         field .addInterest ("valueOf", field);

         return field .getInterests () .size === 1 &&
            !Object .getOwnPropertySymbols (field) .some (symbol => field [symbol] instanceof FinalizationRegistry);
      },
      "05-child-object-accessors-on-prototypes": () =>
      {
         const transform = sphere (0) .getExecutionContext () .getRootNodes () [0] .getValue ();

         return transform ._rebuild && !Object .hasOwn (transform, "_rebuild") && !Object .hasOwn (transform, "getLive");
      },
      "06-instance-data-and-colours": () =>
      {
         const shape = browser .currentScene .createNode ("InstancedShape", false);
         const box   = browser .currentScene .createNode ("Box", false);

         box .setup ();
         shape .getField ("geometry") .setValue (box);
         shape .setup ();
         shape .setInstanceData (new Float32Array (29), 1, true);

         const coloured = shape .getGeometryContext ();

         shape .updateInstanceData (new Float32Array (29), 0, 0);
         shape .dispose ();
         box .dispose ();

         return coloured !== box && coloured .colorMaterial && !box .colorMaterial && shape .getNumInstances () === 1;
      },
   };

   const lines = Object .entries (facts) .map (([name, fact]) =>
   {
      try { return name + "\t" + (fact () ? "applied" : "missing"); }
      catch { return name + "\tmissing"; }
   });

   report ("probed", { lines });
}


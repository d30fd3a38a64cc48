// Stand-ins: a big scene's pieces drawn without prototype instances, which X_ITE makes some fifty
// nodes each. Pieces whose lines differ only in fields that reach nothing but fields of drawn
// nodes (in the built-in libraries poloha, velikost and povrch) look alike but for those fields:
// one instance is made for each kind as it is shown, and its drawn tree becomes a recipe, what
// varies with the line apart from what no field reaches. The kind draws all its stand-ins from
// the recipe at once (drawing.js); a stand-in's own copy of the tree is made from the recipe
// only when asked for. A stand-in becomes an instance again as soon as the pointer goes down on
// its manipulators, so dragging works as before. A library whose
// pieces draw anything else (a switch, a light, a texture, a script among the drawn nodes) or
// send a field to a script, a sensor or a route keeps its instances.
import { browser }    from "../browser.js";
import { isInstance } from "../sceneGraph.js";

const drawnTypes = new Set (["Transform", "Group", "Shape", "Appearance", "Material"]);

export class Unsupported extends Error { }

function isGeometry (node)
{
   return node .getType () .includes (X3D .X3DConstants .X3DGeometryNode);
}

// Not drawn: left out of a stand-in.
function isUndrawn (node)
{
   const types = node .getType ();

   return types .includes (X3D .X3DConstants .X3DSensorNode) || types .includes (X3D .X3DConstants .X3DScriptNode);
}

// The fields of the drawn nodes (through nested instances) that the piece's field feeds, or
// null when it also feeds anything else.
export function drawnSinks (field, sinks = [ ])
{
   for (const sink of field .getFieldInterests ())
   {
      const node = [... sink .getParents ()] [0];

      if (isInstance (node))
      {
         if (!drawnSinks (sink, sinks))
            return null;

         continue;
      }

      if (!node || !drawnTypes .has (node .getTypeName ()) || sink .getInputRoutes () .size || sink .getOutputRoutes () .size)
         return null;

      sinks .push (sink);
   }

   return sinks;
}

// The piece's line field a field of its body takes its value from, if any.
function lineFieldOf (field, instance)
{
   for (const reference of field .getReferences ())
   {
      if (reference .getParents () .has (instance))
         return reference .getName ();

      const name = lineFieldOf (reference, instance);

      if (name)
         return name;
   }

   return null;
}

// A node field's value inside X_ITE is a node or an SFNode.
function nodeOf (value)
{
   return Array .isArray (value ?.getType ?.()) ? value : value ?.getValue ?.() ?? null;
}

// The drawn tree of a piece instance as a recipe: what varies with the line (nodes whose
// fields take a substituted line field, the named nodes the view looks up, and those above
// them) is made anew for each stand-in, the rest is one shared copy.
export function recipeOf (node, instance, substituted, names)
{
   if (isInstance (node))
      return recipeOf (node .getInnerNode (), instance, substituted, names);

   if (isUndrawn (node))
      return null;

   if (isGeometry (node))
   {
      for (const field of node .getPredefinedFields ())
      {
         if (substituted .has (lineFieldOf (field, instance)))
            throw new Unsupported ();
      }

      return { shared: node };
   }

   if (!drawnTypes .has (node .getTypeName ()))
      throw new Unsupported ();

   const recipe = { node, values: [ ], nodes: [ ], name: names .get (node) };

   for (const field of node .getPredefinedFields ())
   {
      const type = field .getType ();

      if (!field .isInitializable ())
         continue;

      if (type === X3D .X3DConstants .SFNode || type === X3D .X3DConstants .MFNode)
      {
         if (field .getName () === "metadata")
            continue;

         const values = type === X3D .X3DConstants .SFNode ? [field .getValue ()] : Array .from (field);
         const parts  = values .map (nodeOf) .filter (Boolean)
            .map (child => recipeOf (child, instance, substituted, names)) .filter (Boolean);

         recipe .nodes .push ({ name: field .getName (), parts });
      }
      else
      {
         const from = lineFieldOf (field, instance);

         recipe .values .push ({ name: field .getName (), field, from: substituted .has (from) ? from : null });
      }
   }

   const varies = recipe .name || recipe .values .some (value => value .from) ||
      recipe .nodes .some (({ parts }) => parts .some (part => !part .shared));

   if (varies)
      return mergedTransforms (recipe);

   return { shared: build (recipe, null, null) };
}

const placing = new Set (["translation", "rotation", "scale", "scaleOrientation", "center"]);

// A Transform that only places its children, with none of the line's values; plain is one
// with every field as by default.
function isFixedTransform (recipe, plain)
{
   if (recipe .node ?.getTypeName () !== "Transform" || recipe .name || recipe .values .some (value => value .from))
      return false;

   return recipe .values .every (({ name, field }) => placing .has (name) || field .equals (plain .getField (name)));
}

// Each stand-in copies the Transforms down to its named nodes; a fixed Transform whose only
// child is another one is made one Transform with both matrices, fewer nodes for each copy.
function mergedTransforms (recipe)
{
   const children = recipe .nodes .find (({ name }) => name === "children") ?.parts;
   const child    = children ?.length === 1 ? children [0] : null;
   const plain    = browser .currentScene .createNode ("Transform", false);

   if (!child || child .shared || !isFixedTransform (recipe, plain) || !isFixedTransform (child, plain))
      return recipe;

   const matrix      = matrixOf (recipe) .copy () .multLeft (matrixOf (child));
   const translation = new X3D .Vector3 ();
   const rotation    = new X3D .Rotation4 ();
   const scale       = new X3D .Vector3 ();
   const orientation = new X3D .Rotation4 ();

   matrix .get (translation, rotation, scale, orientation);

   const values = [["translation", new X3D .SFVec3f (... translation)], ["rotation", new X3D .SFRotation (... rotation)],
                   ["scale", new X3D .SFVec3f (... scale)], ["scaleOrientation", new X3D .SFRotation (... orientation)]];

   return { node: recipe .node, matrix, nodes: child .nodes, values: values .map (([name, field]) => ({ name, field, from: null })) };
}

function matrixOf (recipe)
{
   return recipe .matrix ?? recipe .node .getMatrix ();
}

// The nodes of a recipe with the line's values; null values make the shared copy.
export function build (recipe, values, record)
{
   if (recipe .shared)
      return recipe .shared;

   const scene = browser .currentScene;
   const copy  = scene .createNode (recipe .node .getTypeName (), false);

   for (const { name, field, from } of recipe .values)
   {
      if (from && values)
      {
         copy .getField (name) .fromString (values [from], scene);
         record ?.lineFields .push ({ field: copy .getField (name), from });
      }
      else if (!field .equals (copy .getField (name)))
         copy .getField (name) .assign (field);
   }

   for (const { name, parts } of recipe .nodes)
   {
      const nodes = parts .map (part => build (part, values, record));
      const field = copy .getField (name);

      if (field .getType () === X3D .X3DConstants .SFNode)
         field .setValue (nodes [0] ?? null);
      else
         field .setValue (nodes);
   }

   copy .setup ();

   if (recipe .name && record)
      record .named .set (recipe .name, copy);

   return copy;
}

